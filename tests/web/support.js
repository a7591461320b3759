// What the browser tests and the figures share: a file server on 127.0.0.1 inside this process,
// headless Chromium started through puppeteer-core.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const puppeteer = require(path.resolve(process.env.ZELLARO_NODE_MODULES || 'node_modules', 'puppeteer-core'));

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// Serves the files under root on a free port of 127.0.0.1; close() stops it with this process.
function serve(root) {
  const server = http.createServer((request, response) => {
    // A folder is served by its index.html, as web servers do.
    const asked = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(asked.endsWith('/') ? asked + 'index.html' : asked));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    // Compressed, as docs/web.md asks of a host.
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-store' };
    if (/gzip/.test(request.headers['accept-encoding'] || '') && type !== 'image/png') {
      headers['Content-Encoding'] = 'gzip';
      response.writeHead(200, headers);
      response.end(zlib.gzipSync(fs.readFileSync(file)));
      return;
    }
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's Chromium, headless; as root it runs only without its sandbox.
function launch() {
  const args = ['--font-render-hinting=none', '--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// The program keeps to itself; the tests reach it as window.__zl, which this hook sets by
// wrapping the page's one global, the factory, before the page's script defines it. The moment
// the page is ready (its class "ready", set once the first board is drawn) is window.__zlReady.
async function exposeProgram(page) {
  await page.evaluateOnNewDocument(() => {
    const watch = new MutationObserver(() => {
      if (document.documentElement && document.documentElement.classList.contains('ready')) {
        window.__zlReady = performance.now();
        watch.disconnect();
      }
    });
    watch.observe(document, { subtree: true, attributes: true, attributeFilter: ['class'] });
    let factory;
    Object.defineProperty(window, 'createZellaro', {
      configurable: true,
      get: () => factory && ((...args) => factory(...args).then((program) => {
        window.__zl = program;
        return program;
      })),
      set: (value) => { factory = value; },
    });
  });
}

// Debian's Firefox ESR, headless, driven over WebDriver BiDi.
function launchFirefox() {
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true });
}

// Resolves once the page has drawn its first board.
async function open(page, url) {
  await exposeProgram(page);
  await page.goto(url);
  await page.waitForFunction(() => window.__zl && window.__zlReady !== undefined, { timeout: 15000 });
}

// Markdown lines for docs/figures.md, left in BUILD/figures/NAME.md; scripts/web.sh writes them
// into the document under ZELLARO_FIGURES=1.
function writeFigures(build, name, lines) {
  fs.mkdirSync(path.join(build, 'figures'), { recursive: true });
  fs.writeFileSync(path.join(build, 'figures', name + '.md'), lines.join('\n') + '\n');
}

module.exports = { serve, launch, launchFirefox, open, exposeProgram, writeFigures };
