// The page: the editor, a run in a worker, the run's bytes shown as a terminal shows them with each
// diagnostic on its line, and a script shared as a link whose fragment is "#script=" and the
// script's bytes in base64url (or "#deflate=" and those bytes compressed, for a long script).
import {ChangeSet, EditorSelection} from '@codemirror/state';
import {EditorView} from '@codemirror/view';

import {bytesToDisplay, bytesToText, columnToOffset, fromBase64url, offsetToColumn, textToBytes,
        toBase64url} from './bytes.js';
import {createEditor, setText, showDiagnostics, whereNow, wordEnd} from './editor.js';
import {examples} from './examples.js';
import {outputView} from './outputView.js';

const $ = (id) => document.getElementById(id);
const runButton = $('run');
const stopButton = $('stop');
const stateField = $('state');
const statusField = $('status');
const timeField = $('time');
const diagnosticsList = $('diagnostics');
const noteField = $('note');
const linkField = $('link');
const announcer = $('announce');
const together = $('together');

const plainPrefix = '#script=';
const deflatePrefix = '#deflate=';
// Chromium opens no address longer than 2 MiB; a little is left for the page's own part.
const linkLimit = 2 * 1024 * 1024 - 4096;  // characters
const draftKey = 'scripter-playground-draft';
// Browsers keep some 5 million characters for a page; a longer script is not tried.
const draftLimit = 4_000_000;  // characters
const togetherKey = 'scripter-playground-together';

// ---- the editor

const editor = createEditor($('editor'), {
  label: 'test.script',
  keys: [{key: 'Mod-Enter', run: () => (run(), true)}],
  changed: edited,
});

let edits = null;  // the changes since the running script was taken, to place its diagnostics
let draftTimer = 0;
let shown = [];  // {line, column, severity, message, diagnostic} for the list and the cursor

function edited(update) {
  if (update.docChanged) {
    if (edits) edits = edits.compose(update.changes);
    if (update.transactions.some((tr) => tr.isUserEvent('input') || tr.isUserEvent('delete') ||
                                         tr.isUserEvent('undo') || tr.isUserEvent('redo') ||
                                         tr.isUserEvent('move'))) {
      keepDraft();
    }
  }
  if (update.docChanged || update.selectionSet) showCursor(update.state);
}

function scriptText() {
  return editor.state.doc.toString();
}

function scriptBytes() {
  return textToBytes(scriptText());
}

// The cursor's line and byte column, as diagnostics count them, and what is said about its line.
function showCursor(state) {
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  const column = line.length > 100_000 ? '' : `, column ${offsetToColumn(line.text, head - line.from)}`;
  $('cursor').textContent = `line ${line.number}${column}`;
  const here = shown.filter((item) => item.line === line.number)
                   .map((item) => `${item.severity}: ${item.message}`);
  $('here').textContent = here.join('  ·  ');
}

// Puts `bytes` in the editor, saying when some are not UTF-8 or are carriage returns, which the
// editor shows as \xHH and ␍ and keeps as they are.
function load(bytes, why) {
  const {text, escaped} = bytesToText(bytes);
  setText(editor, text);
  clearDiagnostics();
  const returns = countByte(bytes, 13);
  const kept = [];
  if (escaped) kept.push(`${plural(escaped, 'byte')} that ${escaped === 1 ? 'is' : 'are'} not UTF-8, shown as \\xHH`);
  if (returns) kept.push(`${plural(returns, 'carriage return')}, shown as ␍`);
  const said = [why];
  if (kept.length) said.push(`It holds ${kept.join(' and ')}: they run as they are, and edits keep them.`);
  note(said.filter(Boolean).join(' '));
}

function countByte(bytes, byte) {
  let count = 0;
  for (let at = bytes.indexOf(byte); at !== -1; at = bytes.indexOf(byte, at + 1)) count++;
  return count;
}

function plural(count, word) {
  return `${count.toLocaleString('en')} ${word}${count === 1 ? '' : 's'}`;
}

function note(text) {
  noteField.textContent = text || '';
  noteField.hidden = !text;
}

function announce(text) {
  announcer.textContent = text;
}

// Edits outlive a reload: the script is kept in the browser a moment after each edit, and at once
// when the page goes away before that.
function keepDraft() {
  clearTimeout(draftTimer);
  draftTimer = setTimeout(writeDraft, 400);
}

function writeDraft() {
  clearTimeout(draftTimer);
  draftTimer = 0;
  const tooLong = () => {
    localStorage.removeItem(draftKey);
    $('kept').textContent = 'too long to keep in this browser: Save it as a file';
  };
  if (editor.state.doc.length > draftLimit) return tooLong();
  const text = scriptText();
  const bytes = /[\udc80-\udcff]/u.test(text) ? textToBytes(text) : null;
  try {
    localStorage.setItem(draftKey, bytes ? 'bytes:' + toBase64url(bytes) : 'text:' + text);
    $('kept').textContent = 'edits kept in this browser';
  } catch {
    tooLong();
  }
}

window.addEventListener('pagehide', () => {
  if (draftTimer) writeDraft();
});

function draft() {
  try {
    const kept = localStorage.getItem(draftKey);
    if (kept?.startsWith('text:')) return textToBytes(kept.slice(5));
    if (kept?.startsWith('bytes:')) return fromBase64url(kept.slice(6));
  } catch {
    // No storage, or a draft that no longer reads: the example then.
  }
  return null;
}

// ---- a run

// The module is compiled once and sent with every script; the worker that runs them is ended by
// Stop, which starts a fresh one.
const compiled = fetch('scripter.wasm')
                     .then((response) => response.arrayBuffer())
                     .then((bytes) => WebAssembly.compile(bytes));
let worker = null;
let running = false;
let runStarted = 0;
let runDoc = null;  // the editor's text as the running script was taken
let lastRun = null;  // the last finished run: its bytes, for Save and the views, and its records

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = ({data}) => finish(data);
  worker.onerror = (event) => finish({failure: event.message || 'the worker failed'});
}

function setRunning(on) {
  running = on;
  stopButton.disabled = !on;
  document.body.classList.toggle('running', on);
}

function run() {
  if (running) stop({quiet: true});
  stdoutView.show([], new Uint32Array(0));
  stderrView.show([], new Uint32Array(0));
  lastRun = null;
  forgetStdout();
  forgetStderr();
  for (const id of ['save-stdout', 'save-stderr']) $(id).hidden = true;
  statusField.textContent = '';
  timeField.textContent = '';
  stateField.textContent = 'running…';
  announce('');
  setRunning(true);
  runDoc = editor.state.doc;
  edits = ChangeSet.empty(runDoc.length);
  const script = scriptBytes();
  runStarted = performance.now();
  const runner = worker;
  compiled.then((module) => runner.postMessage({module, script}, [script.buffer]),
                (error) => finish({failure: String(error)}));
}

function stop({quiet = false} = {}) {
  if (!running) return;
  const seconds = ((performance.now() - runStarted) / 1000).toFixed(1);
  const hadFocus = document.activeElement === stopButton;
  worker.terminate();
  setRunning(false);
  edits = null;
  statusField.textContent = 'stopped';
  stateField.textContent = 'stopped';
  startWorker();
  if (quiet) return;
  announce(`Run stopped after ${seconds} s.`);
  // Stop is disabled now: focus goes on to Run rather than off the page.
  if (hadFocus || document.activeElement === document.body) runButton.focus();
}


function finish(result) {
  if (!running) return;
  setRunning(false);
  if (result.failure !== undefined) {
    edits = null;
    stateField.textContent = 'the module failed: ' + result.failure;
    statusField.textContent = 'failed';
    announce('The run failed: ' + result.failure);
    return;
  }
  const records = result.diagnostics.map((record) => ({
    ...record,
    messageText: bytesToDisplay(record.message),
  }));
  placeDiagnostics(records);
  edits = null;
  lastRun = {...result, records};
  for (const id of ['save-stdout', 'save-stderr']) $(id).hidden = false;
  showOutput(result, records);
  statusField.textContent = String(result.status);
  timeField.textContent = result.milliseconds.toFixed(1) + ' ms';
  stateField.textContent = 'finished';
  announce(outcomeWords(result, records));
}

// How the run ended, in a sentence for the live region.
function outcomeWords(result, records) {
  const warnings = records.filter((r) => r.severity === 'warning' && r.line > 0).length;
  const more = records.find((r) => r.severity === 'warning' && r.line === 0);
  const stopRecord = records.find((r) => r.severity === 'stop');
  const failure = records.find((r) => r.severity === 'failure');
  let words;
  if (stopRecord) {
    words = `The script stopped at line ${stopRecord.line}, exit status ${result.status}: ` +
            stopRecord.messageText + '.';
  } else if (failure) {
    words = `The run failed, exit status ${result.status}: ${failure.messageText}.`;
  } else {
    words = `The run finished, exit status ${result.status}.`;
  }
  if (warnings || more) {
    words += ` ${warnings === 1 ? 'One warning' : (warnings + (more ? ' and more' : '')) + ' warnings'}.`;
  }
  return words + ` ${result.milliseconds.toFixed(0)} ms.`;
}

// ---- diagnostics on their lines

function clearDiagnostics() {
  shown = [];
  showDiagnostics(editor, []);
  diagnosticsList.replaceChildren();
  diagnosticsList.hidden = true;
  showCursor(editor.state);
}

// Each record of a line becomes an editor diagnostic: from its line and byte column in the script
// as it ran, carried through the edits made since.
function placeDiagnostics(records) {
  shown = [];
  const diagnostics = [];
  for (const record of records) {
    if (record.severity === 'failure') continue;
    const item = {line: record.line, column: record.column, severity: record.severity,
                  message: record.messageText, diagnostic: null};
    shown.push(item);
    if (record.line < 1 || record.line > runDoc.lines) continue;
    const line = runDoc.line(record.line);
    const start = columnToOffset(line.text, record.column);
    const end = wordEnd(line.text, start);
    const from = edits.mapPos(line.from + start, 1);
    const to = Math.max(from, edits.mapPos(line.from + end, -1));
    item.diagnostic = {from, to, severity: record.severity === 'stop' ? 'error' : 'warning',
                       source: record.severity === 'stop' ? 'stop' : 'warning',
                       message: record.messageText};
    diagnostics.push(item.diagnostic);
  }
  showDiagnostics(editor, diagnostics);
  listDiagnostics();
  showCursor(editor.state);
}

function listDiagnostics() {
  const items = shown.map((item) => {
    const entry = document.createElement('li');
    entry.dataset.line = item.line;
    entry.dataset.column = item.column;
    entry.dataset.severity = item.severity;
    entry.className = item.severity;
    const where = item.line > 0 ? `${item.line}:${item.column}` : '';
    const label = item.severity === 'stop' ? 'stop' : 'warning';
    const parts = [];
    if (where) {
      const place = document.createElement('span');
      place.className = 'where';
      place.textContent = where;
      parts.push(place);
    }
    const kind = document.createElement('span');
    kind.className = 'kind';
    kind.textContent = label;
    const message = document.createElement('span');
    message.className = 'message';
    message.textContent = item.message;
    parts.push(kind, message);
    if (item.diagnostic) {
      const go = document.createElement('button');
      go.type = 'button';
      go.title = `go to line ${item.line}, column ${item.column}`;
      go.append(...parts);
      go.addEventListener('click', () => goTo(item));
      entry.append(go);
    } else {
      entry.append(...parts);
    }
    return entry;
  });
  diagnosticsList.replaceChildren(...items);
  diagnosticsList.hidden = items.length === 0;
}

function goTo(item) {
  const place = whereNow(editor, item.diagnostic);
  if (!place) return;
  editor.dispatch({
    selection: EditorSelection.cursor(place.from),
    effects: EditorView.scrollIntoView(place.from, {y: 'center'}),
  });
  editor.focus();
}

// ---- the output

const stdoutView = new outputView($('stdout'));
const stderrView = new outputView($('stderr'));

// Where each line of the pieces laid end to end starts.
function startsOf(pieces) {
  const starts = [];
  let at = 0;
  let lineEnded = true;
  for (const {bytes, lines} of pieces) {
    if (lines) {
      // stdout's own line starts, shifted to where its piece lies.
      for (let i = lines.first; i < lines.end; i++) {
        if (lines.starts[i] > lines.from || lineEnded) starts.push(at + lines.starts[i] - lines.from);
      }
    } else {
      for (let i = 0; i < bytes.length; i++) {
        if ((i === 0 && lineEnded) || (i > 0 && bytes[i - 1] === 10)) starts.push(at + i);
      }
    }
    if (bytes.length) lineEnded = bytes[bytes.length - 1] === 10;
    at += bytes.length;
  }
  return Uint32Array.from(starts);
}

// The first index in `starts` at or past `at`.
function firstAtOrPast(starts, at) {
  let low = 0;
  let high = starts.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (starts[middle] < at) low = middle + 1;
    else high = middle;
  }
  return low;
}

function stdoutPiece(result, from, to) {
  const starts = result.stdoutLines;
  return {
    bytes: result.stdout.subarray(from, to),
    kind: '',
    lines: {starts, from, first: firstAtOrPast(starts, from), end: firstAtOrPast(starts, to)},
  };
}

function showOutput(result, records) {
  // The records' texts, laid end to end, are stderr; a module that hands over none leaves the
  // bytes alone to show.
  const told = records.reduce((sum, r) => sum + r.text.length, 0) === result.stderr.length;
  const stderrPieces = told ? records.map((r) => ({bytes: r.text, kind: r.severity}))
                            : [{bytes: result.stderr, kind: ''}];
  if (together.checked && told) {
    const pieces = [];
    let from = 0;
    for (const record of records) {
      if (record.stdoutLength > from) pieces.push(stdoutPiece(result, from, record.stdoutLength));
      from = record.stdoutLength;
      pieces.push({bytes: record.text, kind: record.severity});
    }
    pieces.push(stdoutPiece(result, from, result.stdout.length));
    stdoutView.show(pieces, startsOf(pieces));
    stderrView.show([], new Uint32Array(0));
  } else {
    stdoutView.show([{bytes: result.stdout, kind: ''}], result.stdoutLines);
    stderrView.show(stderrPieces, startsOf(stderrPieces));
  }
  document.body.classList.toggle('together', together.checked);
}

together.checked = localStorage.getItem(togetherKey) === 'on';
document.body.classList.toggle('together', together.checked);
together.addEventListener('change', () => {
  localStorage.setItem(togetherKey, together.checked ? 'on' : 'off');
  if (lastRun) showOutput(lastRun, lastRun.records);
  document.body.classList.toggle('together', together.checked);
});

// Each Save is a link to a download of its bytes, made when it is about to be followed (focused,
// pressed or clicked), so that no copy of a large output is made for nothing.
function saveLink(anchor, bytes) {
  let made = null;
  const make = () => {
    const now = bytes();
    if (made?.bytes === now) return;
    if (made) URL.revokeObjectURL(made.url);
    made = {bytes: now, url: URL.createObjectURL(new Blob([now], {type: 'application/octet-stream'}))};
    anchor.href = made.url;
  };
  for (const event of ['focus', 'pointerdown', 'click']) anchor.addEventListener(event, make);
  return () => {
    if (made) URL.revokeObjectURL(made.url);
    made = null;
    anchor.setAttribute('href', '');
  };
}

const forgetStdout = saveLink($('save-stdout'), () => lastRun.stdout);
const forgetStderr = saveLink($('save-stderr'), () => lastRun.stderr);
saveLink($('save'), scriptBytes);

// ---- links

async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function megabytes(count) {
  return (count / 1e6).toFixed(2) + ' MB';
}

async function share() {
  const bytes = scriptBytes();
  const link = new URL(location.href);
  link.hash = plainPrefix + toBase64url(bytes);
  if (link.href.length > linkLimit && typeof CompressionStream === 'function') {
    link.hash = deflatePrefix + toBase64url(await deflate(bytes));
  }
  if (link.href.length > linkLimit) {
    linkField.hidden = true;
    note(`No link: this script of ${megabytes(bytes.length)} would make a link of ` +
         `${megabytes(link.href.length)}, and browsers open none past 2 MB. Save it as a file ` +
         'to share it.');
    return;
  }
  history.replaceState(null, '', link.href);
  linkField.hidden = false;
  linkField.value = link.href;
  linkField.select();
  // Copying may wait on the browser's permission, or fail without it: the field holds the link
  // meanwhile.
  note('The link is in the field below.');
  try {
    await navigator.clipboard.writeText(link.href);
    note('Link copied.');
  } catch {
    note('The link is in the field below: copy it from there.');
  }
}

// Fills the editor from a link and runs it; false when the fragment holds no script.
async function openLink() {
  const hash = location.hash;
  const prefix = [plainPrefix, deflatePrefix].find((p) => hash.startsWith(p));
  if (!prefix) return false;
  let bytes;
  try {
    bytes = fromBase64url(hash.slice(prefix.length));
    if (prefix === deflatePrefix) bytes = await inflate(bytes);
  } catch {
    note('The link holds no script: its fragment is not what Share link writes.');
    return true;
  }
  load(bytes, '');
  run();
  return true;
}

// ---- the controls

runButton.addEventListener('click', run);
stopButton.addEventListener('click', () => stop());
$('share').addEventListener('click', share);
document.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    run();
  } else if (event.key === 'Escape' && running) {
    event.preventDefault();
    event.stopPropagation();
    stop();
  }
}, {capture: true});
window.addEventListener('hashchange', openLink);

const picker = $('examples');
for (const [index, example] of examples.entries()) picker.add(new Option(example.name, index));
picker.addEventListener('change', () => {
  const example = examples[picker.value];
  picker.value = '';
  if (!example) return;
  load(textToBytes(example.script), `The example “${example.name}”; Ctrl+Z takes it back.`);
  keepDraft();
  editor.focus();
});

$('open').addEventListener('click', () => $('file').click());
$('file').addEventListener('change', async () => {
  const file = $('file').files[0];
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  $('file').value = '';
  load(bytes, `Opened ${file.name}, ${plural(bytes.length, 'byte')}.`);
  keepDraft();
});

startWorker();
showCursor(editor.state);
if (!(await openLink())) {
  stateField.textContent = 'ready';
  const kept = draft();
  if (kept) {
    load(kept, 'Your last script, as you left it.');
  } else {
    const example = await fetch('test.script').then((response) => response.arrayBuffer());
    if (editor.state.doc.length === 0) load(new Uint8Array(example), '');
  }
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('serviceWorker.js').catch(() => {});
}
