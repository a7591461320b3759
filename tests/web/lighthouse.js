// Lighthouse 12.2.3 on the served page, as a phone and as a desktop, in Debian's Chromium: every
// category must score 100. What keeps a category from it is listed.
// Usage: node tests/web/lighthouse.js BUILD_DIR
'use strict';

const path = require('path');
const { serve, launch, writeFigures } = require('./support.js');

const build = path.resolve(process.argv[2] || 'build-web');
const modules = path.resolve(process.env.ZELLARO_NODE_MODULES || 'node_modules');

(async () => {
  const server = await serve(build);
  const url = 'http://127.0.0.1:' + server.address().port + '/site/';
  const { default: lighthouse } = await import(path.join(modules, 'lighthouse', 'core', 'index.js'));
  const { default: desktop } = await import(path.join(modules, 'lighthouse', 'core', 'config', 'desktop-config.js'));
  const lighthouseVersion = JSON.parse(require('fs').readFileSync(path.join(modules, 'lighthouse', 'package.json'), 'utf8')).version;
  const browser = await launch();
  const port = Number(new URL(browser.wsEndpoint()).port);
  let failures = 0;
  const rows = ['| form | category | score |', '|---|---|---|'];
  try {
    for (const [form, config] of [['mobile', undefined], ['desktop', desktop]]) {
      const result = await lighthouse(url, { port, output: 'json', logLevel: 'error' }, config);
      const lhr = result.lhr;
      for (const category of Object.values(lhr.categories)) {
        const score = Math.round((category.score || 0) * 100);
        const missed = category.auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null &&
          lhr.audits[ref.id].score < 1).map((ref) => ref.id);
        const ok = score === 100;
        if (!ok) failures += 1;
        rows.push('| ' + form + ' | ' + category.title + ' | ' + score + ' |');
        console.log((ok ? 'ok   ' : 'FAIL ') + form + ' ' + category.title + ': ' + score + (missed.length ? ' (' + missed.join(', ') + ')' : ''));
      }
    }
  } catch (error) {
    failures += 1;
    console.log('FAIL ' + String(error && error.stack || error));
  } finally {
    await browser.close();
    server.close();
  }
  writeFigures(build, 'lighthouse', rows.concat(['', 'Lighthouse ' + lighthouseVersion + ' in Debian\'s Chromium, headless.']));
  console.log(failures === 0 ? 'Lighthouse: 100 in every category, mobile and desktop' : failures + ' Lighthouse categories below 100');
  process.exit(failures === 0 ? 0 : 1);
})();
