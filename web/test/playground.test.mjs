// The playground in headless Chromium, served from its build folder on 127.0.0.1. What the page
// gives is compared, as raw bytes, with what the native binary writes for the same script, run at
// test time; and what it shows of each warning and stop is checked against the binary's stderr.
//
// Settings: PLAYGROUND_DIR (default build/wasm/playground), SCRIPTER_BINARY (default build/ci/
// scripter, then build/default/scripter) and CHROMIUM (default the chromium found on PATH).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const folder = path.resolve(process.env.PLAYGROUND_DIR || path.join(root, 'build/wasm/playground'));
const goldenDir = path.join(root, 'tests/golden');
const runTimeout = 30_000;  // ms for one run of a script through the page
const desktop = {width: 1366, height: 768};
const phone = {width: 390, height: 844};

function firstExisting(candidates, what) {
  const found = candidates.find((file) => file && fs.existsSync(file));
  assert.ok(found, `no ${what}: looked for ${candidates.filter(Boolean).join(', ')}`);
  return found;
}

function onPath(name) {
  return (process.env.PATH || '').split(path.delimiter).map((dir) => path.join(dir, name));
}

const binary = firstExisting(
    [process.env.SCRIPTER_BINARY, path.join(root, 'build/ci/scripter'),
     path.join(root, 'build/default/scripter')],
    'native scripter binary');
const browserPath = firstExisting(
    [process.env.CHROMIUM, ...onPath('chromium'), ...onPath('chromium-browser')], 'chromium');

// What the native binary writes with `script` as test.script in a fresh folder, as bytes.
function runNative(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'playground-'));
  try {
    fs.writeFileSync(path.join(dir, 'test.script'), script);
    const result = spawnSync(binary, [], {cwd: dir, timeout: runTimeout, maxBuffer: 1 << 30});
    assert.equal(result.error, undefined, `native run: ${result.error}`);
    return {stdout: result.stdout, stderr: result.stderr, status: String(result.status)};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The warnings and stops that native stderr tells, read from its first lines.
function toldDiagnostics(stderr) {
  const told = [];
  for (const line of stderr.toString('utf8').split('\n')) {
    let match = /^scripter: test\.script:(\d+):(\d+): (warning: )?(.*)$/.exec(line);
    if (match) {
      told.push({line: Number(match[1]), column: Number(match[2]),
                 severity: match[3] ? 'warning' : 'stop', message: match[4]});
    } else if ((match = /^scripter: test\.script: warning: (.*)$/.exec(line))) {
      told.push({line: 0, column: 0, severity: 'warning', message: match[1]});
    }
  }
  return told;
}

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

function serve() {
  return http.createServer((request, response) => {
    let file = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (file.endsWith('/')) file += 'index.html';
    file = path.join(folder, path.normalize(file));
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'content-type': mimeTypes[path.extname(file)] || 'text/plain; charset=utf-8',
        'cache-control': 'no-store',
      });
      response.end(body);
    });
  });
}

let server;
let base;  // the page's address
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(folder, 'index.html')), `no playground built in ${folder}`);
  server = serve();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: browserPath,
    // Chromium will not start as root inside its sandbox; other users keep it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    timeout: 30_000,
  });
}, {timeout: 60_000});

after(async () => {
  await browser?.close();
  server?.closeAllConnections();
  await within(10_000, new Promise((resolve) => server ? server.close(resolve) : resolve()),
               'closing the server');
}, {timeout: 60_000});

// A page of its own for each test, so that no run's state leaks into the next.
async function withPage(body, options = {}) {
  const context = await browser.newContext({viewport: desktop, acceptDownloads: true, ...options});
  const page = await context.newPage();
  page.setDefaultTimeout(runTimeout);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  try {
    await body(page, context);
  } catch (error) {
    if (errors.length) error.message += '\nthrown in the page: ' + errors.join('\n');
    throw error;
  } finally {
    await within(10_000, context.close(), 'closing the page');
  }
  assert.deepEqual(errors, [], 'errors thrown in the page');
}

function linkTo(script) {
  return base + '#script=' + Buffer.from(script).toString('base64url');
}

// `promise`, or a failure naming `what` once `milliseconds` have passed.
function within(milliseconds, promise, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: not within ${milliseconds} ms`)),
                       milliseconds);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function waitForStatus(page, timeout = runTimeout) {
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', null,
                             {timeout});
  return page.textContent('#status');
}

// The bytes that a Save link gives, read in the page once it is focused, as a visitor's Tab
// would; a large output comes back as its length and SHA-256 alone.
async function saved(page, link) {
  const got = await page.evaluate(async (id) => {
    const anchor = document.querySelector(id);
    anchor.focus();
    const bytes = new Uint8Array(await (await fetch(anchor.href)).arrayBuffer());
    if (bytes.length > 1 << 20) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return {length: bytes.length, sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('')};
    }
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return {base64: btoa(binary)};
  }, link);
  return got.base64 !== undefined ? Buffer.from(got.base64, 'base64') : got;
}

function savedNative(run) {
  return {stdout: asSaved(run.stdout), stderr: asSaved(run.stderr), status: run.status};
}

// `bytes` as saved() gives them back.
function asSaved(bytes) {
  bytes = Buffer.from(bytes);
  if (bytes.length <= 1 << 20) return bytes;
  return {length: bytes.length, sha256: crypto.createHash('sha256').update(bytes).digest('hex')};
}

// The run's stdout, stderr and status as the page gives them: the bytes its Save buttons write.
async function finished(page) {
  const status = await waitForStatus(page);
  return {stdout: await saved(page, '#save-stdout'), stderr: await saved(page, '#save-stderr'),
          status};
}

// The lines an output view lays out, with the index of the first.
function shownLines(page, id) {
  return page.evaluate((id) => {
    const view = document.getElementById(id);
    const lines = [...view.querySelectorAll('.window > div')].map((line) => line.textContent);
    return lines;
  }, id);
}

// The page as a visitor opens it, once the editor holds its first script.
async function openPage(page) {
  await page.goto(base);
  await page.waitForFunction(() => document.querySelector('.cm-content')?.textContent !== '');
}

// A script put in the editor as a visitor opens a file.
async function openFile(page, script) {
  await page.evaluate(() => {
    document.getElementById('note').textContent = '';
  });
  await page.setInputFiles('#file', {name: 'test.script', mimeType: 'application/octet-stream',
                                     buffer: Buffer.from(script)});
  await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Opened'));
}

// What the page lists and marks for each diagnostic. In the page: the byte count of a line's text
// before a point, reading each special character's widget as the bytes it stands for.
async function shownDiagnostics(page) {
  return page.evaluate(() => {
    const list = [...document.querySelectorAll('#diagnostics li')].map((item) => ({
      line: Number(item.dataset.line),
      column: Number(item.dataset.column),
      severity: item.dataset.severity,
      message: item.querySelector('.message').textContent,
    }));
    return list;
  });
}

async function markersAndMarks(page) {
  return page.evaluate(() => {
    const encoder = new TextEncoder();
    const bytesBefore = (node, offset) => {
      const line = (node.nodeType === 1 ? node : node.parentElement).closest('.cm-line');
      const range = document.createRange();
      range.setStart(line, 0);
      range.setEnd(node, offset);
      let count = 0;
      const walk = (at) => {
        if (at.nodeType === 3) count += encoder.encode(at.data).length;
        else if (at.dataset?.bytes) count += Number(at.dataset.bytes);
        else at.childNodes.forEach(walk);
      };
      walk(range.cloneContents());
      return count;
    };
    const lineOf = (element) => {
      const top = element.getBoundingClientRect().top;
      const numbers = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')];
      const number = numbers.find((n) => Math.abs(n.getBoundingClientRect().top - top) < 2 &&
                                         n.textContent !== '');
      return number ? Number(number.textContent) : -1;
    };
    const markers = [...document.querySelectorAll('.cm-gutter-lint .cm-lint-marker')].map((m) => ({
      line: lineOf(m.closest('.cm-gutterElement')),
      severity: m.classList.contains('cm-lint-marker-error') ? 'stop' : 'warning',
    }));
    const marks = [...document.querySelectorAll(
                      '.cm-lintRange-warning, .cm-lintRange-error, .cm-lintPoint')]
                      .map((mark) => ({
                        line: lineOf(mark.closest('.cm-line')),
                        column: bytesBefore(mark, 0) + 1,
                        severity: /error/.test(mark.className) ? 'stop' : 'warning',
                      }));
    const selection = getSelection();
    const anchor = selection.anchorNode;
    const anchorLine = anchor && (anchor.nodeType === 1 ? anchor : anchor.parentElement).closest('.cm-line');
    const caret = anchorLine ? {line: lineOf(anchorLine),
                                column: bytesBefore(anchor, selection.anchorOffset) + 1} : null;
    const rendered = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')]
                         .map((n) => Number(n.textContent)).filter((n) => n > 0);
    return {markers, marks, caret, rendered};
  });
}

const unique = (items) => [...new Map(items.map((i) => [JSON.stringify(i), i])).values()];

// Every warning and stop of the native run: listed as a whole, marked in the gutter and in the
// text at its byte column, and reached by choosing it, which puts the caret at that column.
async function checkDiagnostics(page, expected) {
  const told = toldDiagnostics(expected.stderr);
  assert.deepEqual(await shownDiagnostics(page), told, 'the diagnostics list');
  const onLines = told.filter((d) => d.line > 0);
  const {markers, marks, rendered} = await markersAndMarks(page);
  const inView = (line) => rendered.includes(line);
  const severities = (line) => onLines.filter((d) => d.line === line).map((d) => d.severity);
  // A line with a warning and a stop has the stop's marker.
  const expectedMarkers = unique(onLines.map((d) => ({
    line: d.line, severity: severities(d.line).includes('stop') ? 'stop' : 'warning',
  })));
  assert.deepEqual(unique(markers), expectedMarkers.filter((m) => inView(m.line)),
                   'the gutter markers');
  for (const d of onLines.filter((d) => inView(d.line))) {
    assert.ok(marks.some((m) => m.line === d.line && m.column === d.column &&
                                m.severity === d.severity),
              `no mark at ${d.line}:${d.column} (${d.severity}) among ${JSON.stringify(marks)}`);
  }
  const items = await page.$$('#diagnostics li button');
  assert.equal(items.length, onLines.length);
  // Of a long list, its ends.
  const chosen = [...onLines.entries()].filter(([i]) => i < 10 || i >= onLines.length - 10);
  for (const [i, d] of chosen) {
    await items[i].click();
    const {caret} = await markersAndMarks(page);
    assert.deepEqual(caret, {line: d.line, column: d.column}, `choosing ${d.line}:${d.column}`);
    assert.equal(await page.textContent('#cursor'), `line ${d.line}, column ${d.column}`);
  }
}

async function checkRun(page, script) {
  const expected = runNative(script);
  assert.deepEqual(await finished(page), savedNative(expected));
  // What the views lay out, from the top, is the output's lines as they read.
  const lines = (bytes) => {
    const text = new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes);
    return text === '' ? [] : text.replace(/\n$/, '').split('\n');
  };
  for (const [id, bytes] of [['stdout', expected.stdout], ['stderr', expected.stderr]]) {
    const shown = await shownLines(page, id);
    assert.deepEqual(shown, lines(bytes).slice(0, shown.length), `the ${id} view`);
    assert.ok(shown.length >= Math.min(lines(bytes).length, 10), `${id}: too few lines shown`);
  }
  return expected;
}

const goldenCases = fs.readdirSync(goldenDir)
                        .filter((name) => name.endsWith('.script'))
                        .map((name) => name.slice(0, -'.script'.length))
                        .sort();

test('golden cases through a link: the native bytes and status, each diagnostic on its line',
     async (t) => {
       assert.ok(goldenCases.length > 0, `no golden cases in ${goldenDir}`);
       for (const name of goldenCases) {
         await t.test(name, () => withPage(async (page) => {
           const script = fs.readFileSync(path.join(goldenDir, name + '.script'));
           await page.goto(linkTo(script));
           const expected = await checkRun(page, script);
           await checkDiagnostics(page, expected);
           // The editor holds the script's bytes, carriage returns included.
           assert.deepEqual(await saved(page, '#save'), script);
         }));
       }
     });

// Scripts whose bytes the page could lose or misplace on the way: not UTF-8, controls, wide
// characters before a caret, a byte 0, no final line feed, more warnings than are shown.
const edgeCases = [
  ['bytes that are not UTF-8', Buffer.concat([
    Buffer.from('set s = "'), Buffer.from([0xff, 0xc3, 0x28]), Buffer.from('é"\ndump\nset t é'),
    Buffer.from([0xfe]), Buffer.from(' 1\r\n')])],
  ['an overlong form, a surrogate and a code point past U+10FFFF',
   Buffer.from([0x73, 0x65, 0x74, 0x20, 0xc0, 0xaf, 0x20, 0xed, 0xa0, 0x80, 0x20, 0xf4, 0x90, 0x80,
                0x80, 0x0a, 0x70, 0x72, 0x69, 0x6e, 0x74, 0x20, 0xe0, 0x80, 0x0a])],
  ['wide characters and emoji before the word warned about',
   'set 名前 = "日本語"\nset 😀👍 = 1 extra\nadd 名前 "ｶﾀｶﾅ" 残り\nset é = 1.5\n'],
  ['terminal controls and bidirectional marks', 'set a\x1b[31m = 1\nset b = "\u202e"\nxx\u200f y\n'],
  ['carriage returns alone and before line feeds', 'set x = 1\rdump\r\nsett y = 2\r\n\rdump\r\n'],
  ['a byte 0 ends the script', Buffer.from('set x = 1\ndump\n\0sett y = 2\ndump\n')],
  ['no final line feed', 'set x = 1\nadd x 2\ndump'],
  ['an empty script', ''],
  ['a byte order mark', '\ufeffset x = 1\ndump\n'],
  ['tabs before and inside words', '\tdump\nset\tx = 1\nadd x\t\t2\ndump\n'],
  ['a long line cut to a window', 'set x = 1\nadd x ' + 'y'.repeat(300) + ' z\n'],
  ['more warnings than are shown', Array.from({length: 130}, (_, i) => `sett v${i} = ${i}`).join('\n')],
  ['a stop after warnings', 'print 1\nset x = 5\nadd x x\nset y 7\ndump\n'],
  ['add creating from a name', 'set x = "a"\nadd y x\n'],
];

test('edge cases through a link: the native bytes, each diagnostic on its line', async (t) => {
  for (const [name, script] of edgeCases) {
    await t.test(name, () => withPage(async (page) => {
      await page.goto(linkTo(script));
      const expected = await checkRun(page, script);
      await checkDiagnostics(page, expected);
      assert.deepEqual(await saved(page, '#save'), Buffer.from(script));
    }));
  }
});

test('each caret in the stderr view sits under its word, after wide characters and emoji too', () =>
  withPage(async (page) => {
    // The first character of the word each line's warning points at.
    const cases = [
      ['set 😀👍 = 1 extra', 'e'],
      ['add 名前 "ｶﾀｶﾅ" 残り', '残'],
      ['set 👨\u200d👩\u200d👧 = 1 x', 'x'],
      ['set e\u0301\u0301 = 1.5', '1'],
      ['set ＡＢ日本語 = 1 over', 'o'],
    ];
    const script = cases.map(([line]) => line).join('\n') + '\n';
    await page.goto(linkTo(script));
    await checkRun(page, script);
    const found = await page.evaluate(() => {
      const lines = [...document.querySelectorAll('#stderr .window > div')];
      const left = (node, from, to) => {
        const range = document.createRange();
        range.setStart(node, from);
        range.setEnd(node, to);
        return range.getBoundingClientRect().left;
      };
      // Each character of a line with where it starts: a cell's own box, else the glyph's.
      const characters = (line) => {
        const all = [];
        const walk = (node) => {
          if (node.nodeType === 1 && node.classList.contains('cell')) {
            all.push({character: node.textContent, x: node.getBoundingClientRect().left});
          } else if (node.nodeType === 3) {
            for (let i = 0; i < node.data.length;) {
              const size = node.data.codePointAt(i) > 0xffff ? 2 : 1;
              all.push({character: node.data.slice(i, i + size), x: left(node, i, i + size)});
              i += size;
            }
          } else {
            node.childNodes.forEach(walk);
          }
        };
        walk(line);
        return all;
      };
      const under = [];
      for (let i = 1; i < lines.length; i++) {
        const caret = characters(lines[i]).find((c) => c.character === '^');
        if (!caret || !/^ +\| /.test(lines[i].textContent)) continue;
        const above = characters(lines[i - 1]).find((c) => Math.abs(c.x - caret.x) < 1.5);
        under.push(above?.character ?? null);
      }
      return under;
    });
    assert.deepEqual(found, cases.map(([, first]) => first));
  }));

// Lines drawn from the statements, the literals and the mistakes, with a seeded generator so that
// a failure repeats.
function generatedScripts(count, seed) {
  let state = seed;
  const next = (n) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  const pick = (items) => items[next(items.length)];
  const names = ['x', 'y', 'count', '名前', 's', '😀', ''];
  const values = ['1', '-7', '007', '2147483647', '2147483648', '"a b"', '"', '\'q\'', '1.5', '""',
                  'x', 'nope', '"日本"'];
  const lineOf = () => {
    const name = pick(names);
    switch (next(12)) {
      case 0: return `set ${name} = ${pick(values)}`;
      case 1: return `add ${name} ${pick(values)}`;
      case 2: return `add ${name} ${pick(names)}`;
      case 3: return pick(['dump', 'DUMP', 'dump all', 'dupm']);
      case 4: return `debug ${pick(['on', 'off', 'TRUE', 'yes', ''])}`;
      case 5: return pick(['sub', '# a comment', '', 'x', '\tdump', 'sett x = 1']);
      case 6: return `set ${name} ${pick(values)}`;
      case 7: return `set ${name}  = ${pick(values)}${pick(['', '\r', ' ', ' extra'])}`;
      default: return `${pick(['set', 'add', 'Set'])} ${name} ${next(2) ? '= ' : ''}${pick(values)}`;
    }
  };
  return Array.from({length: count}, () => {
    const lines = Array.from({length: 1 + next(12)}, lineOf);
    return lines.join(next(4) ? '\n' : '\r\n') + (next(3) ? '\n' : '');
  });
}

test('generated scripts give the native bytes and status', () => withPage(async (page) => {
  await openPage(page);
  for (const [i, script] of generatedScripts(150, 19).entries()) {
    await openFile(page, script);
    await page.click('#run');
    assert.deepEqual(await finished(page), savedNative(runNative(script)),
                     `script ${i}: ${JSON.stringify(script)}`);
  }
}));

// What the native binary writes with stdout and stderr on one file, as a terminal shows them.
function runNativeMerged(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'playground-'));
  try {
    fs.writeFileSync(path.join(dir, 'test.script'), script);
    const out = fs.openSync(path.join(dir, 'out'), 'w');
    const result = spawnSync(binary, [], {cwd: dir, timeout: runTimeout, stdio: ['ignore', out, out]});
    fs.closeSync(out);
    assert.equal(result.error, undefined, `native run: ${result.error}`);
    return fs.readFileSync(path.join(dir, 'out'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

test('stdout and stderr together show in the order they were written', () =>
  withPage(async (page) => {
    // Warnings between listings, and a stop whose message ends stdout without a line feed.
    const script = 'set x = 1\ndump\nsett y = 2\ndump\nprint x\nadd x 1\ndump\nset z 5\ndump\n';
    await openPage(page);
    await openFile(page, script);
    await page.click('#run');
    await waitForStatus(page);
    // Chosen after the run, the view changes at once.
    await page.check('#together');
    const merged = runNativeMerged(script).toString('utf8').replace(/\n$/, '').split('\n');
    const top = await shownLines(page, 'stdout');
    assert.ok(top.length >= 15);
    assert.deepEqual(top, merged.slice(0, top.length));
    await page.focus('#stdout');
    await page.keyboard.press('End');
    await page.waitForFunction((last) => {
      return [...document.querySelectorAll('#stdout .window > div')].at(-1).textContent === last;
    }, merged.at(-1), {timeout: 5_000});
    const end = await shownLines(page, 'stdout');
    assert.deepEqual(end, merged.slice(-end.length));
    assert.equal(await page.isHidden('#stderr'), true);
    // The choice is kept, and undone at once.
    await page.reload();
    await page.waitForFunction(() => document.getElementById('status') !== null);
    assert.equal(await page.isChecked('#together'), true);
    await page.click('#run');
    await waitForStatus(page);
    await page.uncheck('#together');
    await checkRun(page, script);
    // Runs whose outputs have as many lines each show their own.
    for (const other of ['set x = 1\ndump\n', 'set y = 2\ndump\n']) {
      await openFile(page, other);
      await page.click('#run');
      await checkRun(page, other);
    }
  }));

test('golden cases typed into the editor and run with Ctrl+Enter', async (t) => {
  // A carriage return cannot be typed, so such a script travels whole in a link (above).
  const typeable = goldenCases.filter((name) => {
    return !fs.readFileSync(path.join(goldenDir, name + '.script')).includes('\r');
  });
  assert.ok(typeable.length > 0);
  await withPage(async (page) => {
    await openPage(page);
    for (const name of typeable) {
      await t.test(name, async () => {
        const script = fs.readFileSync(path.join(goldenDir, name + '.script'), 'utf8');
        await page.click('.cm-content');
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Delete');
        await page.keyboard.insertText(script);
        await page.keyboard.press('Control+Enter');
        const expected = await checkRun(page, script);
        await checkDiagnostics(page, expected);
      });
    }
  });
});

test('the editor starts with the bundled example, and Run runs it', () => withPage(async (page) => {
  const example = fs.readFileSync(path.join(root, 'examples/test.script'));
  await openPage(page);
  assert.deepEqual(await saved(page, '#save'), example);
  await page.click('#run');
  await checkRun(page, example);
}));

test('the examples menu fills the editor, and each example runs', () => withPage(async (page) => {
  await openPage(page);
  const names = await page.$$eval('#examples option', (options) => options.slice(1).map((o) => o.value));
  assert.ok(names.length >= 8, 'too few examples');
  const severities = new Set();
  for (const value of names) {
    await page.selectOption('#examples', value);
    const script = await saved(page, '#save');
    await page.click('#run');
    const expected = await checkRun(page, script);
    for (const d of toldDiagnostics(expected.stderr)) severities.add(d.severity);
  }
  assert.deepEqual([...severities].sort(), ['stop', 'warning'], 'the examples show both');
}));

test('a shared link holds the script\'s bytes, says it was copied, and runs when opened',
     async () => {
       // Non-ASCII text, and bytes whose base64 holds "+" and "/", which base64url writes as "-", "_".
       const script = 'set greeting = "grüße ✓"\nset k = "~~~???>>>"\ndump\n';
       let link;
       await withPage(async (page, context) => {
         await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: base});
         await openPage(page);
         await openFile(page, script);
         await page.click('#share');
         // The note tells of the link at once, and of the copy once the clipboard has it.
         await page.waitForFunction(() => !['', 'The link is in the field below.'].includes(
             document.getElementById('note').textContent));
         assert.equal(await page.textContent('#note'), 'Link copied.');
         link = await page.inputValue('#link');
         assert.equal(page.url(), link);
         assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
       });
       assert.equal(link, linkTo(script));
       assert.match(link, /[-_]/);
       await withPage(async (page) => {
         await page.goto(link);
         await checkRun(page, script);
         assert.deepEqual(await saved(page, '#save'), Buffer.from(script));
       });
     });

test('a script too long for a link is shared compressed, or the page says why not', () =>
  withPage(async (page) => {
    await openPage(page);
    // 4 MB that compress well: a link of the compressed bytes, which opens and runs.
    const long = 'add counter 1\n'.repeat(300_000);
    await openFile(page, long);
    await page.click('#share');
    await page.waitForFunction(() => /^(The link|Link copied)/.test(document.getElementById('note').textContent));
    const link = await page.inputValue('#link');
    assert.match(link, /#deflate=/);
    assert.ok(link.length < 2 * 1024 * 1024);
    await page.goto('about:blank');
    await page.goto(link);
    await checkRun(page, long);
    // 3 MB that do not compress: no link, and a word that says so.
    let state = 7;
    const noise = Array.from({length: 60_000}, () => {
      let word = '';
      for (let i = 0; i < 48; i++) {
        state = (Math.imul(state, 1103515245) + 12345) >>> 0;
        word += String.fromCharCode(97 + (state >>> 16) % 26);
      }
      return `set ${word} = 1`;
    }).join('\n');
    await openFile(page, noise);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('No link'));
    assert.match(await page.textContent('#note'), /browsers open none past 2 MB/);
    assert.equal(await page.isHidden('#link'), true);
  }));

test('edits are kept across a reload, bytes that are not UTF-8 included', () =>
  withPage(async (page) => {
    await openPage(page);
    const script = Buffer.from([0x73, 0x65, 0x74, 0x20, 0x61, 0x20, 0x3d, 0x20, 0x22, 0xff, 0x22,
                                0x0d, 0x0a, 0x64, 0x75, 0x6d, 0x70, 0x0a]);
    await openFile(page, script);
    assert.match(await page.textContent('#note'),
                 /1 byte that is not UTF-8, shown as \\xHH and 1 carriage return, shown as ␍: they run as they are, and edits keep them/);
    // An edit at the end keeps the byte and the carriage return.
    await page.waitForFunction(() => document.getElementById('kept').textContent !== '');
    await page.evaluate(() => {
      document.getElementById('kept').textContent = '';
    });
    await page.click('.cm-content');
    await page.keyboard.press('Control+End');
    await page.keyboard.insertText('sub\n');
    const edited = Buffer.concat([script, Buffer.from('sub\n')]);
    assert.deepEqual(await saved(page, '#save'), edited);
    await page.waitForFunction(() => document.getElementById('kept').textContent !== '');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('note').textContent !== '');
    assert.match(await page.textContent('#note'), /^Your last script/);
    assert.deepEqual(await saved(page, '#save'), edited);
    await page.click('#run');
    await checkRun(page, edited);
  }));

test('a script of a million lines opens, edits and runs without freezing the page', () =>
  withPage(async (page) => {
    const lines = ['debug on', 'set i = 0'];
    while (lines.length < 1_000_000 - 1) lines.push(lines.length % 1000 ? 'add i 1' : 'sett i 1');
    lines.push('dump');
    const script = lines.join('\n') + '\n';
    await openPage(page);
    let started = Date.now();
    await openFile(page, script);
    const opened = Date.now() - started;
    // Keys reach the editor at once, at its end as at its start: each key until the cursor has
    // moved on, the slowest of five.
    await page.click('.cm-content');
    await page.keyboard.press('Control+End');
    let typed = 0;
    for (const [i, key] of [...'dump\n'].entries()) {
      started = Date.now();
      await page.keyboard.press(key === '\n' ? 'Enter' : key);
      const where = key === '\n' ? 'line 1000002, column 1' : `line 1000001, column ${i + 2}`;
      await page.waitForFunction((where) => document.getElementById('cursor').textContent === where,
                                 where);
      typed = Math.max(typed, Date.now() - started);
    }
    started = Date.now();
    await page.click('#run');
    const edited = script + 'dump\n';
    const expected = await checkRun(page, edited);
    const ran = Date.now() - started;
    assert.equal(toldDiagnostics(expected.stderr).length, 101);
    process.stdout.write(`# a million lines: opened in ${opened} ms, a key typed at the end in ` +
                         `${typed} ms at most, run and shown in ${ran} ms (${await page.textContent('#time')} ` +
                         'in the worker)\n');
    assert.ok(opened < 10_000, `opening took ${opened} ms`);
    assert.ok(typed < 400, `a key took ${typed} ms`);
  }));

test('ten million lines of output show, and the view scrolls to the last', () =>
  withPage(async (page) => {
    // A thousand variables listed ten thousand times: 10,040,000 lines.
    const lines = [];
    for (let i = 0; i < 1000; i++) lines.push(`set v${i} = ${i}`);
    for (let i = 0; i < 10_000; i++) lines.push('dump');
    const script = lines.join('\n') + '\n';
    const expected = runNative(script);
    await openPage(page);
    await openFile(page, script);
    const started = Date.now();
    await page.click('#run');
    assert.equal(await waitForStatus(page, 60_000), '0');
    const shown = Date.now() - started;
    const last = expected.stdout.toString('latin1').replace(/\n$/, '').split('\n').slice(-3);
    await page.focus('#stdout');
    await page.keyboard.press('End');
    await page.waitForFunction((last) => {
      const lines = [...document.querySelectorAll('#stdout .window > div')].map((l) => l.textContent);
      return lines.slice(-last.length).join('\n') === last.join('\n');
    }, last, {timeout: 5_000});
    // The last line lies inside the view, not below it.
    const inside = await page.evaluate(() => {
      const view = document.getElementById('stdout').getBoundingClientRect();
      const lines = [...document.querySelectorAll('#stdout .window > div')];
      const lastLine = lines.filter((l) => l.textContent !== '').at(-1).getBoundingClientRect();
      return lastLine.bottom <= view.bottom + 1 && lastLine.top >= view.top;
    });
    assert.ok(inside, 'the last line is outside the view');
    assert.deepEqual(await saved(page, '#save-stdout'), asSaved(expected.stdout));
    process.stdout.write(`# ten million lines of output: shown ${shown} ms after Run ` +
                         `(${await page.textContent('#time')} in the worker)\n`);
    assert.ok(shown < 30_000, `the output took ${shown} ms`);
  }));

test('a string of 512 MiB is built in the page as natively', () => withPage(async (page) => {
  const script = 'set s = "x"\n' + 'add s s\n'.repeat(29);
  await openPage(page);
  await openFile(page, script);
  await page.click('#run');
  await waitForStatus(page, 60_000);
  await checkRun(page, script);
}));

test('Stop and Escape end a long run, focus stays on the page, and each ending is announced',
     () => {
       // A string of 8 MiB, listed a hundred thousand times: far more output than a run can finish.
       const lines = ['set s = "x"'];
       for (let i = 0; i < 23; i++) lines.push('add s s');
       while (lines.length < 100_000) lines.push('dump');
       const longRun = lines.join('\n') + '\n';
       return withPage(async (page) => {
         await openPage(page);
         await openFile(page, longRun);
         for (const how of ['the Stop button', 'Escape']) {
           const runner = page.workers()[0] ?? await page.waitForEvent('worker', {timeout: 5_000});
           const runnerEnded = new Promise((resolve) => runner.once('close', resolve));
           await page.click('#run');
           await page.waitForTimeout(300);
           assert.equal(await page.textContent('#status'), '', 'the long run ended by itself');
           // Keys typed now reach the editor at once, while the run goes on.
           const typed = Date.now();
           await page.click('.cm-content');
           await page.keyboard.press('Control+End');
           await page.keyboard.insertText('\n# typed');
           await page.waitForFunction(() => document.getElementById('cursor').textContent.endsWith('column 8'));
           assert.ok(Date.now() - typed < 5_000, 'typing took ' + (Date.now() - typed) + ' ms');
           assert.equal(await page.textContent('#status'), '', 'the long run ended by itself');
           if (how === 'Escape') {
             await page.keyboard.press('Escape');
           } else {
             await page.focus('#stop');
             await page.keyboard.press('Enter');
           }
           await page.waitForFunction(() => document.getElementById('status').textContent !== '',
                                      null, {timeout: 5_000});
           assert.equal(await page.textContent('#status'), 'stopped', how);
           assert.match(await page.textContent('#announce'), /^Run stopped after [0-9.]+ s\.$/);
           await within(5_000, runnerEnded, 'the running worker ending');
           const focused = await page.evaluate(() => document.activeElement.id ||
                                                      document.activeElement.className);
           assert.notEqual(focused, '', `focus fell off the page after ${how}`);
           if (how !== 'Escape') assert.equal(focused, 'run');
         }
         // A fresh worker takes the next run, and its ending is announced.
         const script = fs.readFileSync(path.join(goldenDir, 'set_stop.script'));
         await openFile(page, script);
         await page.click('#run');
         await checkRun(page, script);
         assert.match(await page.textContent('#announce'),
                      /^The script stopped at line \d+, exit status 1: .+\. \d+ ms\.$/);
       });
     });

test('on a phone, messages show whole and the buttons stay in reach of the keyboard', () =>
  withPage(async (page) => {
    const script = fs.readFileSync(path.join(goldenDir, 'warnings.script'));
    await page.goto(linkTo(script));
    await checkRun(page, script);
    const layout = await page.evaluate(() => {
      const items = [...document.querySelectorAll('#diagnostics li')];
      return {
        width: document.documentElement.clientWidth,
        cut: items.filter((item) => item.scrollWidth > item.clientWidth + 1 ||
                                    item.getBoundingClientRect().right > document.documentElement.clientWidth)
                 .map((item) => item.textContent),
        pageWidth: document.documentElement.scrollWidth,
        short: [...document.querySelectorAll('button, select, input[type=checkbox]')]
                   .filter((b) => b.offsetParent && b.closest('label, button, select') === b &&
                                  b.getBoundingClientRect().height < 44)
                   .map((b) => b.id || b.textContent),
      };
    });
    assert.deepEqual(layout.cut, [], 'messages cut');
    assert.equal(layout.pageWidth, layout.width, 'the page scrolls sideways');
    assert.deepEqual(layout.short, [], 'touch targets under 44 px');
    // The on-screen keyboard takes the lower half: the buttons stay in view as one types.
    await page.click('.cm-content');
    await page.setViewportSize({width: phone.width, height: 420});
    await page.keyboard.press('Control+End');
    await page.keyboard.insertText('dump\n');
    for (const id of ['run', 'stop', 'share']) {
      const box = await page.locator('#' + id).boundingBox();
      assert.ok(box && box.y >= 0 && box.y + box.height <= 420 && box.height >= 44,
                `#${id} out of reach: ${JSON.stringify(box)}`);
    }
    await page.click('#run');
    await waitForStatus(page);
  }, {viewport: phone, isMobile: true, hasTouch: true}));

test('the reference is a page of its own, and dark mode follows the system', () =>
  withPage(async (page) => {
    await openPage(page);
    const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMedia({colorScheme: 'dark'});
    const dark = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.notEqual(dark, light);
    await page.click('text=language reference');
    await page.waitForSelector('h1');
    assert.equal(await page.textContent('h1'), 'The script language');
    assert.ok(await page.isVisible('table'), 'the statements table');
    assert.match(await page.textContent('body'), /A stop looks as compilers' errors do/);
  }));

test('once loaded, the page opens and runs scripts with the server gone', async () => {
  const script = fs.readFileSync(path.join(goldenDir, 'five_lines.script'));
  await withPage(async (page) => {
    await page.goto(base);
    await within(runTimeout, page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
        });
      }
    }), 'the service worker taking control of the page');
    server.closeAllConnections();
    await within(10_000, new Promise((resolve) => server.close(resolve)), 'closing the server');
    await page.goto('about:blank');
    await page.goto(linkTo(script));
    await checkRun(page, script);
    await page.click('text=language reference');
    await page.waitForSelector('h1');
    assert.equal(await page.textContent('h1'), 'The script language');
  });
  server = null;  // closed for good: this test comes last
});
