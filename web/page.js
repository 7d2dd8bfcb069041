// The page around the game: hands the canvas and its size to the program (which measures the safe
// area on #safe-area itself), shows loading progress, and turns every failure (a file that did not
// download, a crash, an error the game logs before it can draw text) into a readable message instead
// of a blank canvas. It also registers the service worker that keeps the game for offline starts.
'use strict';

(function () {
  var statusBox = document.getElementById('status');
  var problemBox = document.getElementById('problem');
  var problemText = document.getElementById('problem-text');
  var canvas = document.getElementById('canvas');

  function showStatus(text) {
    statusBox.textContent = text;
    statusBox.hidden = !text;
  }

  // Technical failures in the words a player can act on; anything else is shown as it came.
  var explanations = [
    [/fetching of the wasm|catnap\.wasm/i, 'The game could not be downloaded (catnap.wasm). Check the connection and reload the page.'],
    [/catnap\.data|NetworkError for/i, 'The game\'s pictures and levels could not be downloaded (catnap.data). Check the connection and reload the page.'],
    [/memory/i, 'The game ran out of memory. Close other tabs and reload the page.'],
  ];
  function readable(text) {
    for (var i = 0; i < explanations.length; i++) {
      if (explanations[i][0].test(text))
        return explanations[i][1];
    }
    return text;
  }

  // One sentence, ending in one full stop: a message that ends in its own stop gets no second one.
  function sentence(text) {
    text = String(text).trim();
    return /[.!?…]$/.test(text) ? text : text + '.';
  }

  // Every distinct problem is listed, the first one on top: a later failure is often caused by it.
  // A problem that stops the game offers Reload (the installed app has no reload control of its own);
  // a notice the game plays on after has OK. A kind of notice the player has dismissed with OK is not
  // shown again until the page is loaded anew: a storage that fails once usually fails at every save.
  var shown = [];
  var kindsShown = [];
  var kindsDismissed = [];
  var wantsReload = false;    // something listed asks for a reload
  var allDismissable = true;  // everything listed lets the game go on
  var stopped = false;        // the game cannot go on
  var okButton = document.getElementById('problem-close');
  var reloadButton = document.getElementById('problem-reload');
  function list(text, how) {
    var line = readable(String(text));
    window.catnapProblems = (window.catnapProblems || []).concat([String(text)]);
    if (how.kind && kindsDismissed.indexOf(how.kind) >= 0)
      return;
    if (shown.indexOf(line) >= 0)
      return;
    shown.push(line);
    if (how.kind && kindsShown.indexOf(how.kind) < 0)
      kindsShown.push(how.kind);
    wantsReload = wantsReload || !!how.reload;
    allDismissable = allDismissable && !!how.dismissable;
    var p = document.createElement('p');
    p.textContent = line;
    p.style.margin = '0 0 0.4em';
    problemText.appendChild(p);
    reloadButton.hidden = !wantsReload;
    okButton.hidden = !allDismissable;
    problemBox.hidden = false;
    // A problem that stops the game replaces the loading progress for good; the game loads on under
    // a notice.
    if (!how.dismissable) {
      stopped = true;
      showStatus('');
    }
  }
  /** A problem that stops the game: only a reload helps. */
  function showProblem(text) {
    list(text, {reload: true});
  }
  /** A notice of `kind` the game plays on after (the browser's storage failing). */
  function showNotice(kind, text) {
    list(text, {kind: kind, dismissable: true});
  }
  okButton.addEventListener('click', function () {
    problemBox.hidden = true;
    problemText.textContent = '';
    shown = [];
    kindsDismissed = kindsDismissed.concat(kindsShown);
    kindsShown = [];
    wantsReload = false;
    allDismissable = true;
  });
  reloadButton.addEventListener('click', function () {
    location.reload();
  });

  window.addEventListener('error', function (e) {
    var what = e.message || (e.error && e.error.message) || 'an unknown error';
    // An error of a script from another site (a browser extension, say: the page's own scripts are
    // all from this one) comes as "Script error." alone, without its reason. It need not have stopped
    // the game, so the box lets the player go on too, and once dismissed such errors stay quiet.
    if (/^(Uncaught )?Script error\.?$/i.test(what)) {
      list('Something went wrong in a script that is not part of Catnap (perhaps a browser extension). ' +
           'If the game stops answering, reload the page.', {kind: 'other-script', reload: true, dismissable: true});
      return;
    }
    showProblem(sentence('Catnap stopped: ' + what) + ' Reload the page to try again.');
  });
  window.addEventListener('unhandledrejection', function (e) {
    var what = e.reason && e.reason.message ? e.reason.message : e.reason;
    showProblem(sentence('Catnap stopped: ' + (what || 'an unknown error')) + ' Reload the page to try again.');
  });

  // Loading progress, over both downloads the first frame waits for: the program (catnap.wasm) and its
  // data (catnap.data), in bytes as the browser unpacks them. Their sizes come from the build, since a
  // host that compresses a file sends only the packed length; without them a file's length header
  // stands in when it is the unpacked one. Once both are in, the box says the game is starting, until
  // the first frame.
  var sizes = typeof CATNAP_DOWNLOAD_SIZES === 'object' ? CATNAP_DOWNLOAD_SIZES : {};
  var downloads = {
    'catnap.wasm': {loaded: 0, total: sizes['catnap.wasm'] || 0, done: false},
    'catnap.data': {loaded: 0, total: sizes['catnap.data'] || 0, done: false},
  };
  var percentShown = -1;
  var starting = false;
  function downloaded(file, loaded, total, done) {
    var d = downloads[file];
    d.loaded = loaded;
    d.total = d.total || total || 0;
    d.done = d.done || done;
    if (starting || stopped)
      return;
    if (downloads['catnap.wasm'].done && downloads['catnap.data'].done) {
      showStatus('Starting Catnap…');
      starting = true;
      return;
    }
    var have = 0, want = 0;
    for (var name in downloads) {
      if (downloads[name].total) {
        have += Math.min(downloads[name].loaded, downloads[name].total);
        want += downloads[name].total;
      }
    }
    // Never backwards, and 100% only once everything is in.
    var percent = want ? Math.min(99, Math.floor(100 * have / want)) : 0;
    if (percent > percentShown) {
      percentShown = percent;
      showStatus('Loading Catnap… ' + percent + '%');
    }
  }

  // The program is compiled while it downloads, as the loader would, through a stream that counts.
  function instantiateCounted(imports, receiveInstance) {
    fetch('catnap.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok)
        throw new Error('catnap.wasm: ' + response.status + ' ' + response.statusText);
      var packed = response.headers.get('Content-Encoding');
      var total = packed && packed !== 'identity' ? 0 : Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var loaded = 0;
      var body = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) {
              downloaded('catnap.wasm', loaded, total, true);
              controller.close();
              return;
            }
            loaded += part.value.byteLength;
            downloaded('catnap.wasm', loaded, total, false);
            controller.enqueue(part.value);
          });
        },
        cancel: function (reason) { return reader.cancel(reason); },
      });
      return WebAssembly.instantiateStreaming(
          new Response(body, {headers: {'Content-Type': 'application/wasm'}}), imports);
    }).then(function (result) {
      receiveInstance(result.instance, result.module);
    }, function (reason) {
      // A failed download names the file (and is explained as one); anything else is shown as it is.
      var text = String(reason && reason.message ? reason.message : reason);
      if (reason instanceof TypeError && !/catnap\.wasm/.test(text))
        text = 'catnap.wasm: ' + text;
      showProblem(sentence('Catnap could not start: ' + text) + ' Reload the page to try again.');
    });
    return {};  // the loader waits for receiveInstance
  }
  var canCount = typeof WebAssembly.instantiateStreaming === 'function' && typeof ReadableStream === 'function' &&
                 typeof Response === 'function' && 'body' in Response.prototype;

  var frames = 0;
  var started = performance.now();
  window.catnapTimes = {pageStart: started};

  window.Module = {
    canvas: canvas,
    // The game reads the safe area's insets from #safe-area itself, afresh whenever the screen turns
    // and a few times a second.
    // The developer's F1 panel and keys (Right) skip levels for good: they are there only for an address
    // with "?debug".
    arguments: ['--window', Math.round(window.innerWidth) + 'x' + Math.round(window.innerHeight)]
                   .concat(/[?&]debug(=|&|$)/.test(location.search) ? [] : ['--no-debug-panel', '--no-developer-keys']),
    print: function (text) { console.log(text); },
    // The game writes its warnings and errors here; the game itself shows them once it draws.
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (1234/5678)" from the loader while catnap.data comes in; its other words
      // (and the empty text just before the program starts) leave the box as it is.
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        var total = downloads['catnap.data'].total || Number(m[2]);
        downloaded('catnap.data', Number(m[1]), total, Number(m[1]) >= total);
      }
    },
    onAbort: function (what) {
      showProblem(sentence('Catnap could not start: ' + (what || 'it stopped')) + ' Reload the page to try again.');
    },
    catnapShowProblem: showProblem,
    catnapShowNotice: showNotice,
    instantiateWasm: canCount ? instantiateCounted : undefined,
    // Called by the program's frame loop around every frame.
    preMainLoop: function () { window.catnapTimes.frameStart = performance.now(); },
    postMainLoop: function () {
      var now = performance.now();
      frames++;
      if (frames === 1) {
        window.catnapTimes.firstFrame = now;
        showStatus('');
      }
      window.catnapTimes.frames = frames;
      window.catnapTimes.lastFrameWork = now - window.catnapTimes.frameStart;
      // A benchmark sets catnapFrameLog to an array to collect [frame start, work ms] per frame.
      if (window.catnapFrameLog && window.catnapFrameLog.length < 100000)
        window.catnapFrameLog.push([window.catnapTimes.frameStart, window.catnapTimes.lastFrameWork]);
    },
  };

  // A phone takes the drawing context away from a page now and then (from one in the background,
  // short of memory, or as its graphics process restarts). The browser gives it back only to a page
  // that asks for it, and the textures the game drew with are gone even then: without this the canvas
  // stayed blank for good while the game ran on under it. So the page asks for it back and, once it
  // is back, loads itself anew after the last copy of the progress, and the game starts at the
  // stored level and board. A context that does not come back (while the page is in sight), or
  // progress kept in memory only, which a reload would lose, is told with Reload.
  var contextLost = false;
  var contextWait = null;
  function contextStillLost() {
    contextWait = null;
    if (!contextLost)
      return;
    if (document.hidden) {
      document.addEventListener('visibilitychange', waitForContext, {once: true});
      return;
    }
    showProblem('The browser took away Catnap\'s drawing and has not given it back. Reload the page to go on.');
  }
  function waitForContext() {
    if (contextLost && !contextWait)
      contextWait = setTimeout(contextStillLost, 5000);
  }
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();  // asks for it back
    contextLost = true;
    waitForContext();
  });
  canvas.addEventListener('webglcontextrestored', function () {
    contextLost = false;
    var game = window.Module;
    if (game && game.catnapDataKept === false) {
      showProblem('The browser took away Catnap\'s drawing for a moment. Reload the page to go on ' +
                  '(this browser is not keeping your progress, so the levels played are lost).');
      return;
    }
    if (game && game.catnapWhenCopied)
      game.catnapWhenCopied(function () { location.reload(); });
    else
      location.reload();
  });

  function loadGame() {
    var script = document.createElement('script');
    script.src = 'catnap.js';
    script.onerror = function () {
      showProblem('The game could not be downloaded (catnap.js). Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  }

  if (typeof WebAssembly !== 'object') {
    showProblem('This browser cannot run Catnap: it has no WebAssembly.');
    return;
  }
  // The service worker copies every file of the build for offline starts. On a first visit that copy
  // waits until the game has downloaded what it needs at start (the game says when, song included): it
  // then comes out of the browser's cache instead of sharing the connection with the download the
  // player is waiting for. A page the worker already serves registers at once, so that a new build is
  // looked for even if this one never gets that far.
  function registerWorker() {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('Catnap will not work offline: ' + err);
    });
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    if (navigator.serviceWorker.controller)
      registerWorker();
    else
      window.Module.catnapStartDownloadsOver = registerWorker;
  }

  // One copy of the game at a time: each keeps the player's progress in memory and writes all of it
  // back to the browser's storage, so two open at once (two tabs, or the installed app beside a tab)
  // would undo each other's levels. A second copy says why it waits and starts once the first is
  // closed. The lock goes with the page, so a reload takes it over.
  //
  // A page left for another one is not always closed: the browser may keep it, frozen, for its back
  // button (the back/forward cache), and it would hold the lock there, so a copy waiting in another
  // tab would never start. Such a page starts a last copy of the progress to the browser's storage
  // and lets the lock go (or stops waiting for it); brought back, it loads anew, so that it waits
  // its turn and reads the progress the other copy has kept since.
  var releaseLock = null;
  var stopWaiting = null;
  window.addEventListener('pagehide', function (e) {
    if (!e.persisted)
      return;
    if (releaseLock) {
      if (window.Module && Module.catnapMirrorData)
        Module.catnapMirrorData();
      releaseLock();
      releaseLock = null;
    } else if (stopWaiting) {
      stopWaiting.abort();
      stopWaiting = null;
    }
  });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted)
      location.reload();
  });
  if (navigator.locks && typeof navigator.locks.request === 'function') {
    var waiting = setTimeout(function () {
      showStatus('Catnap is open in another tab or window. It starts here once that one is closed.');
    }, 1500);
    stopWaiting = typeof AbortController === 'function' ? new AbortController() : null;
    navigator.locks.request('catnap-game', stopWaiting ? {signal: stopWaiting.signal} : {}, function () {
      clearTimeout(waiting);
      stopWaiting = null;
      showStatus('Loading Catnap…');
      loadGame();
      // Held for the page's life, or until the page is put away for the back button.
      return new Promise(function (resolve) { releaseLock = resolve; });
    }).catch(function (err) {
      if (!err || err.name !== 'AbortError')
        throw err;  // anything but the wait given up as the page was put away
    });
  } else {
    loadGame();
  }
})();
