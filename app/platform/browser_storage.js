// Runs inside the page's program before main(). It mounts the player's data folder on IndexedDB and
// reads it back before the game starts, mirrors it back after each save (the game calls
// Module.catnapMirrorData), and lets Web Audio start with the first touch, click or key, since browsers
// keep sound suspended until the player has done something.

Module.catnapDataMirrors = 0;  // finished copies to IndexedDB, for the page's tests

(function () {
  var dataDir = '/data';
  var running = false;
  var again = false;

  function problem(text) {
    if (Module.catnapShowProblem)
      Module.catnapShowProblem(text);
  }

  function loadDataFolder() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('catnap-data');
    FS.syncfs(true, function (err) {
      if (err)
        problem('Saved progress could not be read from this browser\'s storage (' + err +
                '); the game starts fresh.');
      removeRunDependency('catnap-data');
    });
  }

  // One copy at a time; a save during a copy asks for one more after it, so the last save always lands.
  // IndexedDB can drop a copy without a word (a write it aborts, as when the storage is full, never
  // calls back): a copy not done after a while counts as failed, so the player hears of it and the
  // next save tries again instead of waiting for ever. A late answer of that copy is ignored.
  var copies = 0;
  var kCopyTimeoutMs = 10000;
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
  }
  Module.catnapMirrorData = function () {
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
