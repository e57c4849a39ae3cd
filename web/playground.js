// The page: an editor, a run in a worker, the run's bytes shown as a terminal shows them, and a
// script shared as a link whose fragment is "#script=" and the script's bytes in base64url.
const editor = document.getElementById('editor');
const runButton = document.getElementById('run');
const stopButton = document.getElementById('stop');
const shareButton = document.getElementById('share');
const linkField = document.getElementById('link');
const stateField = document.getElementById('state');
const statusField = document.getElementById('status');
const timeField = document.getElementById('time');
const stdoutField = document.getElementById('stdout');
const stderrField = document.getElementById('stderr');

const linkPrefix = '#script=';
const encoder = new TextEncoder();
const decoder = new TextDecoder();  // invalid UTF-8 shows as U+FFFD, as a terminal would show it

// A script opened from a link runs as its exact bytes (a carriage return, invalid UTF-8) for as
// long as the editor still holds the text they decode to; after an edit, the editor's text runs.
let linked = null;  // {bytes, text}

function scriptBytes() {
  return linked && linked.text === editor.value ? linked.bytes : encoder.encode(editor.value);
}

function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// The module is compiled once and sent with every script; the worker that runs them is ended by
// Stop, which starts a fresh one.
const compiled = fetch('scripter.wasm')
                     .then((response) => response.arrayBuffer())
                     .then((bytes) => WebAssembly.compile(bytes));
let worker = null;
let running = false;

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = ({data}) => finish(data);
  worker.onerror = (event) => finish({failure: event.message});
}

function show(field, text) {
  field.textContent = text;
}

// A long output goes in blocks of lines, each laid out only once it scrolls into view, so that a
// million lines show at once; their text, joined, is the output.
const linesPerBlock = 1000;

function showStdout(text) {
  const lineHeight = parseFloat(getComputedStyle(stdoutField).lineHeight);  // px
  const blocks = [];
  for (let start = 0; start < text.length;) {
    let end = start;
    let lines = 0;
    while (lines < linesPerBlock && end < text.length) {
      const lineEnd = text.indexOf('\n', end);
      end = lineEnd === -1 ? text.length : lineEnd + 1;
      lines++;
    }
    const block = document.createElement('div');
    block.className = 'lines';
    block.style.containIntrinsicBlockSize = `auto ${lines * lineHeight}px`;
    block.textContent = text.slice(start, end);
    blocks.push(block);
    start = end;
  }
  stdoutField.replaceChildren(...blocks);
}

// Each diagnostic on stderr starts with "scripter: " and runs to the next one: its excerpt lines
// go with it, and a warning is set apart from a stop.
function showStderr(text) {
  stderrField.textContent = '';
  for (const piece of text.split(/(?=^scripter: )/m)) {
    if (piece === '') continue;
    const group = document.createElement('span');
    const firstLine = piece.split('\n', 1)[0];
    group.className = firstLine.includes(': warning: ') ? 'warning' : 'stop';
    group.textContent = piece;
    stderrField.append(group);
  }
}

function setRunning(on) {
  running = on;
  stopButton.disabled = !on;
  document.body.classList.toggle('running', on);
}

function run() {
  if (running) stop();
  show(stdoutField, '');
  show(stderrField, '');
  show(statusField, '');
  show(timeField, '');
  show(stateField, 'running…');
  setRunning(true);
  const script = scriptBytes().slice();
  const runner = worker;
  compiled.then((module) => runner.postMessage({module, script}, [script.buffer]),
                (error) => finish({failure: String(error)}));
}

function finish(result) {
  if (!running) return;
  setRunning(false);
  if (result.failure !== undefined) {
    show(stateField, 'the module failed: ' + result.failure);
    show(statusField, 'failed');
    return;
  }
  showStdout(decoder.decode(result.stdout));
  showStderr(decoder.decode(result.stderr));
  show(statusField, String(result.status));
  show(timeField, result.milliseconds.toFixed(1) + ' ms');
  show(stateField, 'finished');
}

function stop() {
  if (!running) return;
  worker.terminate();
  setRunning(false);
  show(statusField, 'stopped');
  show(stateField, 'stopped');
  startWorker();
}

function share() {
  const link = new URL(location.href);
  link.hash = linkPrefix + toBase64url(scriptBytes());
  history.replaceState(null, '', link.href);
  linkField.hidden = false;
  linkField.value = link.href;
  linkField.select();
  navigator.clipboard?.writeText(link.href).catch(() => {});
}

// Fills the editor from a link and runs it; false when the fragment holds no script.
function openLink() {
  if (!location.hash.startsWith(linkPrefix)) return false;
  let bytes;
  try {
    bytes = fromBase64url(location.hash.slice(linkPrefix.length));
  } catch {
    show(stateField, 'the link holds no script: its fragment is not base64url');
    return true;
  }
  editor.value = decoder.decode(bytes);
  linked = {bytes, text: editor.value};
  run();
  return true;
}

runButton.addEventListener('click', run);
stopButton.addEventListener('click', stop);
shareButton.addEventListener('click', share);
document.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    run();
  }
});
window.addEventListener('hashchange', openLink);

startWorker();
if (!openLink()) {
  show(stateField, 'ready');
  fetch('test.script')
      .then((response) => response.text())
      .then((text) => {
        if (editor.value === '') editor.value = text;
      });
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('serviceWorker.js').catch(() => {});
}
