// Builds the page's own files into the playground folder: the script bundled with the editor it
// imports, and the language reference, made from README's section on the language.
//
//   node build.mjs MODULES OUT README
//
// MODULES is the node_modules folder that `npm ci` made from this folder's lock file.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const [modules, out, readme] = process.argv.slice(2);
if (!readme) {
  console.error('usage: node build.mjs MODULES OUT README');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));

const esbuild = await import(path.join(modules, 'esbuild', 'lib', 'main.js'));
await esbuild.build({
  entryPoints: [path.join(here, 'playground.js')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  legalComments: 'eof',
  nodePaths: [modules],
  outfile: path.join(out, 'playground.js'),
  logLevel: 'warning',
});

// The reference is README's "The script language", up to the next section of its level.
const text = fs.readFileSync(readme, 'utf8');
const start = text.indexOf('\n## The script language\n');
if (start === -1) throw new Error(`${readme}: no section "The script language"`);
const next = text.indexOf('\n## ', start + 1);
const section = text.slice(start + 1, next === -1 ? undefined : next);
const {marked} = await import(path.join(modules, 'marked', 'lib', 'marked.esm.js'));
const body = marked.parse(section.replace(/^## The script language\n/, ''));
fs.writeFileSync(path.join(out, 'reference.html'), `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<title>The script language: scripter playground</title>
<link rel="stylesheet" href="playground.css">
</head>
<body class="reference">
<p><a href="./">← back to the playground</a></p>
<h1>The script language</h1>
${body}</body>
</html>
`);
