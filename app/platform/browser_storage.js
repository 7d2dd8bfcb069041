// Runs inside the page's program before main(). It mounts the player's data folder on IndexedDB and
// reads it back before the game starts, mirrors it back after each save (the game calls
// Module.catnapMirrorData), and lets Web Audio start with the first touch, click or key, since browsers
// keep sound suspended until the player has done something. A browser that keeps no IndexedDB for the
// page gets the folder in memory only, and the player is told once.

Module.catnapDataMirrors = 0;  // finished copies to IndexedDB, for the page's tests
Module.catnapDataKept = true;  // whether the data folder lives on IndexedDB (false: in memory only)

(function () {
  var dataDir = '/data';
  var running = false;
  var again = false;
  var kCopyTimeoutMs = 10000;

  // Storage problems let the game play on: the page shows them as a notice the player can dismiss,
  // and once dismissed it does not come back at the next save.
  function problem(text) {
    if (Module.catnapShowNotice)
      Module.catnapShowNotice('storage', text);
    else if (Module.catnapShowProblem)
      Module.catnapShowProblem(text);
  }

  // Whether IndexedDB can be opened here, asked once before the folder is mounted. Some browsers have
  // none (locked-down and some private modes), some refuse to open it (site storage blocked): mounted
  // on it anyway, the first left the game unable to start and the second failed every copy with a
  // message. The opening is the file system's own, which keeps the connection for its copies. An
  // opening that never answers counts as refused after a while, so the game still starts.
  function probeStorage(done) {
    var answered = false;
    var watchdog = null;
    function answer(usable) {
      if (answered)
        return;
      answered = true;
      clearTimeout(watchdog);
      done(usable);
    }
    var idb = null;
    try {
      idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      // Some browsers throw at the mere name when site storage is blocked.
    }
    if (!idb)
      return answer(false);
    watchdog = setTimeout(function () { answer(false); }, kCopyTimeoutMs);
    try {
      // A refused opening answers with neither an error nor a database (emscripten loses the error).
      IDBFS.getDB(dataDir, function (err, db) { answer(!err && !!db); });
    } catch (e) {
      answer(false);
    }
  }

  function loadDataFolder() {
    FS.mkdir(dataDir);
    addRunDependency('catnap-data');
    probeStorage(function (usable) {
      if (!usable) {
        Module.catnapDataKept = false;
        FS.mount(MEMFS, {}, dataDir);
        problem('This browser is not keeping Catnap\'s progress: you can play, but your levels are lost ' +
                'when the page closes.');
        removeRunDependency('catnap-data');
        return;
      }
      FS.mount(IDBFS, {}, dataDir);
      FS.syncfs(true, function (err) {
        if (err)
          problem('Saved progress could not be read from this browser\'s storage (' + err +
                  '); the game starts fresh.');
        removeRunDependency('catnap-data');
      });
    });
  }

  // One copy at a time; a save during a copy asks for one more after it, so the last save always lands.
  // IndexedDB can drop a copy without a word (a write it aborts, as when the storage is full, never
  // calls back): a copy not done after a while counts as failed, so the player hears of it and the
  // next save tries again instead of waiting for ever. A late answer of that copy is ignored.
  var copies = 0;
  var settled = [];  // callbacks waiting for every save so far to be copied (catnapWhenCopied)
  function copyDone(copy, err) {
    if (copy !== copies || !running)
      return;
    running = false;
    Module.catnapDataMirrors++;
    if (err)
      problem('Progress could not be kept in this browser\'s storage (' + err + ').');
    if (again) {
      again = false;
      Module.catnapMirrorData();
    }
    if (!running) {
      var waiting = settled;
      settled = [];
      waiting.forEach(function (done) { done(); });
    }
  }
  // Calls `done` once no copy is under way or asked for: every save made so far has reached IndexedDB
  // (or its copy has failed, and the player was told). A page that loads itself anew waits for it.
  Module.catnapWhenCopied = function (done) {
    if (running)
      settled.push(done);
    else
      done();
  };
  Module.catnapMirrorData = function () {
    if (!Module.catnapDataKept)
      return;  // the folder is in memory only; the player has been told
    if (running) {
      again = true;
      return;
    }
    running = true;
    var copy = ++copies;
    var watchdog = setTimeout(function () {
      copyDone(copy, 'the copy did not finish');
    }, kCopyTimeoutMs);
    FS.syncfs(false, function (err) {
      clearTimeout(watchdog);
      copyDone(copy, err);
    });
  };

  function resumeSound() {
    if (typeof AL === 'undefined' || !AL.contexts)
      return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended')
        ctx.audioCtx.resume();
    }
  }
  // Touch counts as a gesture on release, not on touchstart, in some browsers.
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeSound, {capture: true, passive: true});
  });
  Module.catnapSoundState = function () {
    if (typeof AL === 'undefined' || !AL.contexts)
      return 'none';
    for (var id in AL.contexts) {
      if (AL.contexts[id] && AL.contexts[id].audioCtx)
        return AL.contexts[id].audioCtx.state;
    }
    return 'none';
  };

  if (!Module.preRun)
    Module.preRun = [];
  else if (typeof Module.preRun === 'function')
    Module.preRun = [Module.preRun];
  Module.preRun.push(loadDataFolder);
})();
