// The playground in headless Chromium, served from its build folder on 127.0.0.1. What the page
// shows is compared with what the native binary writes for the same script, run at test time.
//
// Settings: PLAYGROUND_DIR (default build/wasm/playground), SCRIPTER_BINARY (default build/ci/
// scripter, then build/default/scripter) and CHROMIUM (default the chromium found on PATH).
import assert from 'node:assert/strict';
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

// What the native binary does with `script` as test.script in a fresh folder; its bytes decoded
// as the page decodes them.
function runNative(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'playground-'));
  try {
    fs.writeFileSync(path.join(dir, 'test.script'), script);
    const result = spawnSync(binary, [], {cwd: dir, timeout: runTimeout, maxBuffer: 1 << 30});
    assert.equal(result.error, undefined, `native run: ${result.error}`);
    const decoder = new TextDecoder();
    return {
      stdout: decoder.decode(result.stdout),
      stderr: decoder.decode(result.stderr),
      status: String(result.status),
    };
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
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
async function withPage(body) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.setDefaultTimeout(runTimeout);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  try {
    await body(page);
    assert.deepEqual(errors, [], 'errors thrown in the page');
  } finally {
    await within(10_000, context.close(), 'closing the page');
  }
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

async function finished(page) {
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', null,
                             {timeout: runTimeout});
  return page.evaluate(() => ({
    stdout: document.getElementById('stdout').textContent,
    stderr: document.getElementById('stderr').textContent,
    status: document.getElementById('status').textContent,
  }));
}

// The page as a visitor opens it, once the editor holds the example.
async function openPage(page) {
  await page.goto(base);
  await page.waitForFunction(() => document.getElementById('editor').value !== '');
}

// The editor's whole text at once: typing a long script key by key would take minutes.
async function fillEditor(page, text) {
  await page.evaluate((value) => {
    document.getElementById('editor').value = value;
  }, text);
}

const goldenCases = fs.readdirSync(goldenDir)
                        .filter((name) => name.endsWith('.script'))
                        .map((name) => name.slice(0, -'.script'.length))
                        .sort();

test('golden cases through a link give the native binary\'s stdout, stderr and status',
     async (t) => {
       assert.ok(goldenCases.length > 0, `no golden cases in ${goldenDir}`);
       for (const name of goldenCases) {
         await t.test(name, () => withPage(async (page) => {
           const script = fs.readFileSync(path.join(goldenDir, name + '.script'));
           await page.goto(linkTo(script));
           assert.deepEqual(await finished(page), runNative(script));
         }));
       }
     });

test('a link carries bytes that are not UTF-8, and the page shows what the binary writes', () => {
  // A stray lead byte, a byte that never starts a character, and a stop quoting such a line.
  const script = Buffer.concat([
    Buffer.from('set s = "'), Buffer.from([0xff, 0xc3, 0x28]), Buffer.from('é"\ndump\nset t é'),
    Buffer.from([0xfe]), Buffer.from(' 1\r\n'),
  ]);
  return withPage(async (page) => {
    await page.goto(linkTo(script));
    const outcome = await finished(page);
    assert.match(outcome.stdout, /\uFFFD/);
    assert.deepEqual(outcome, runNative(script));
  });
});

test('golden cases typed into the editor and run with Ctrl+Enter', async (t) => {
  // A text field turns a carriage return into a line feed, so such a script only travels whole
  // in a link (above).
  const typeable = goldenCases.filter((name) => {
    return !fs.readFileSync(path.join(goldenDir, name + '.script')).includes('\r');
  });
  assert.ok(typeable.length > 0);
  await withPage(async (page) => {
    await openPage(page);
    for (const name of typeable) {
      await t.test(name, async () => {
        const script = fs.readFileSync(path.join(goldenDir, name + '.script'), 'utf8');
        await page.fill('#editor', script);
        await page.press('#editor', 'Control+Enter');
        assert.deepEqual(await finished(page), runNative(script));
      });
    }
  });
});

test('the editor starts with the bundled example, and Run runs it', () => withPage(async (page) => {
  const example = fs.readFileSync(path.join(root, 'examples/test.script'), 'utf8');
  await openPage(page);
  assert.equal(await page.inputValue('#editor'), example);
  await page.click('#run');
  assert.deepEqual(await finished(page), runNative(example));
}));

test('a shared link holds the script\'s bytes and runs it when opened', async () => {
  // Non-ASCII text, and bytes whose base64 holds "+" and "/", which base64url writes as "-", "_".
  const script = 'set greeting = "grüße ✓"\nset k = "~~~???>>>"\ndump\n';
  let link;
  await withPage(async (page) => {
    await openPage(page);
    await page.fill('#editor', script);
    await page.click('#share');
    link = await page.inputValue('#link');
    assert.equal(page.url(), link);
  });
  assert.equal(link, linkTo(script));
  assert.match(link, /[-_]/);
  await withPage(async (page) => {
    await page.goto(link);
    const outcome = await finished(page);
    assert.equal(await page.inputValue('#editor'), script);
    assert.deepEqual(outcome, runNative(script));
  });
});

test('a script of 100,000 lines runs to the end', () => withPage(async (page) => {
  const lines = ['debug on', 'set i = 0'];
  while (lines.length < 100_000 - 1) lines.push('add i 1');
  lines.push('dump');
  const script = lines.join('\n') + '\n';
  await openPage(page);
  await fillEditor(page, script);
  await page.click('#run');
  const outcome = await finished(page);
  assert.deepEqual(outcome, runNative(script));
  const milliseconds = await page.textContent('#time');
  process.stdout.write(`# 100,000 lines: ${milliseconds} in the page\n`);
}));

test('the page answers input while a long run goes on, and Stop ends the run', () => {
  // A string of 8 MiB, listed a hundred thousand times: far more output than a run can finish.
  const lines = ['set s = "x"'];
  for (let i = 0; i < 23; i++) lines.push('add s s');
  while (lines.length < 100_000) lines.push('dump');
  const longRun = lines.join('\n') + '\n';
  return withPage(async (page) => {
    await openPage(page);
    await fillEditor(page, longRun);
    const runner = page.workers()[0] ?? await page.waitForEvent('worker', {timeout: 5_000});
    const runnerEnded = new Promise((resolve) => runner.once('close', resolve));
    await page.click('#run');
    await page.waitForTimeout(300);
    assert.equal(await page.textContent('#status'), '', 'the long run ended by itself');
    // Keys typed now reach the editor and its text changes at once, while the run goes on.
    const typed = Date.now();
    await page.press('#editor', 'End');
    await page.keyboard.type('# typed');
    assert.ok((await page.inputValue('#editor')).endsWith('# typed'));
    assert.ok(Date.now() - typed < 5_000, 'typing took ' + (Date.now() - typed) + ' ms');
    assert.equal(await page.textContent('#status'), '', 'the long run ended by itself');
    await page.click('#stop');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', null,
                               {timeout: 5_000});
    assert.equal(await page.textContent('#status'), 'stopped');
    await within(5_000, runnerEnded, 'the running worker ending');
    // A fresh worker takes the next run.
    const script = fs.readFileSync(path.join(goldenDir, 'five_lines.script'), 'utf8');
    await page.fill('#editor', script);
    await page.click('#run');
    assert.deepEqual(await finished(page), runNative(script));
  });
});

test('once loaded, the page opens and runs scripts with the server gone', async () => {
  const script = fs.readFileSync(path.join(goldenDir, 'five_lines.script'), 'utf8');
  const expected = runNative(script);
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
    assert.deepEqual(await finished(page), expected);
  });
  server = null;  // closed for good: this test comes last
});
