// Starts the program once it is loaded, or says why it cannot run. The page's only global is
// Emscripten's factory, createZellaro; the program itself stays inside it.
(function () {
  'use strict';

  // The served page has its script in a file beside it, and a service worker there; the one-file
  // page, whose script is inline, runs from the disk and registers nothing.
  const served = Boolean(document.currentScript && document.currentScript.src);

  function fail(text) {
    const failure = document.getElementById('failure');
    failure.textContent = text;
    failure.hidden = false;
    document.documentElement.classList.add('failed');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Zellaro kann in diesem Browser nicht laufen: Er kann kein WebAssembly ausführen.');
    return;
  }
  let program;
  try {
    program = createZellaro();
  } catch (error) {
    fail('Zellaro konnte nicht geladen werden. Bitte die Seite neu laden.');
    return;
  }
  program.then((ready) => {
    try {
      ready.zellaroStart();
      if (served && 'serviceWorker' in navigator) {
        // Without it the game still plays, only not offline.
        navigator.serviceWorker.register('sw.js').catch(() => {});
      }
    } catch (error) {
      fail('Zellaro konnte nicht gestartet werden. Bitte die Seite neu laden.');
      throw error;
    }
  }, () => fail('Zellaro konnte nicht geladen werden. Bitte die Seite neu laden.'));
})();
