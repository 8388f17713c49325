// The browser build on a phone: headless chromium emulating a landscape phone (844x390 CSS
// pixels, pixel ratio 3, touch) opens the served page and checks that the first frame appears
// within the download budget, that tapping the spin button spins, that a spin holds still while
// the phone is upright and ends when it is turned back, that tapping a line button changes the
// lines, and that a reload keeps the balance; that the lobby plays on silently when the sounds
// cannot be downloaded; that a later visit downloads nothing it has, that one with the network
// off plays, and that a new build replaces the kept one; it writes screenshots (the loading panel,
// the lobby, a machine, the rotate note) and prints the loading panel's and the first frame's
// times (also on a slow link) and the frame time.
// The second visits and the new build use a copy of SITE_DIR and pack its content again from
// the baked content beside it (build/web/content).
// Before the game, it runs the platform checks page (build/web/checks, beside SITE_DIR) once and
// again after a reload.
//   node tests/web/phone_test.mjs SITE_DIR OUT_DIR
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../scripts/web_serve.mjs";
import { launchChromium, Page } from "./cdp.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tests/web/phone_test.mjs SITE_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

// What may download before the first frame, compressed as sent.
const BUDGET_BYTES = 4 * 1000 * 1000;
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
                screenOrientation: { type: "landscapePrimary", angle: 90 } };

const failures = [];
const notes = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const PROBE = "JSON.parse(Module.ccall('sorvo_probe', 'string', [], []))";
const probeOn = (p) => p.eval(PROBE);
const locateOn = async (p, path) =>
  JSON.parse(await p.eval(`Module.ccall('sorvo_locate', 'string', ['string'], [${JSON.stringify(path)}])`));

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const checksServer = await serve(join(dirname(site), "checks"), 0);
const chromium = await launchChromium();
let page;
try {
  const openPhonePage = async (isolated = false) => {
    const p = await Page.open(chromium.browser, isolated);
    await p.send("Runtime.enable");
    await p.send("Page.enable");
    await p.send("Log.enable");
    await p.send("Emulation.setDeviceMetricsOverride", PHONE);
    await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return p;
  };
  // The platform layer's own checks: the settings store (across a reload) and input translation.
  const checks = await openPhonePage();
  const checksUrl = `http://127.0.0.1:${checksServer.address().port}/`;
  for (const load of ["first load", "after a reload"]) {
    if (load === "first load") await checks.send("Page.navigate", { url: checksUrl });
    else await checks.send("Page.reload");
    await sleep(200);
    const r = await checks.waitFor("window.sorvoChecks", 30000, "the platform checks");
    check(r.checks > 0 && r.failures.length === 0,
          `platform checks, ${load}: ${r.checks - r.failures.length}/${r.checks} pass` +
          (r.failures.length ? ": " + r.failures.join("; ") : ""));
  }

  page = await openPhonePage();

  const probe = () => probeOn(page);
  const locate = (path) => locateOn(page, path);
  const coins = () => page.eval("localStorage.getItem('sv_slot_coins')");
  const openGame = async () => {
    await page.waitFor("window.sorvoFirstFrameMs || window.sorvoError", 90000, "the first frame");
    const error = await page.eval("window.sorvoError || ''");
    if (error) throw new Error("the page shows an error: " + error);
  };
  // A slot machine at rest: the last spin, if any, has ended.
  const waitIdle = () => page.waitFor(
    `(() => { const p = ${PROBE}; ` +
    "return p.spins !== undefined && !p.spinning; })()", 60000, "the reels to stop");
  const screenshot = async (name) => {
    const { data } = await page.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, name), Buffer.from(data, "base64"));
    console.log(`     screenshot ${join(out, name)}`);
  };

  // First frame, and what came down the wire before it.
  await page.send("Page.navigate", { url });
  await openGame();
  const firstFrameMs = await page.eval("window.sorvoFirstFrameMs");
  const panelMs = await page.eval("(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime");
  const before = await page.eval(`(() => {
      const t = window.sorvoFirstFrameMs;
      const all = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
      return all.filter((e) => e.responseEnd <= t).map((e) => ({ name: e.name, bytes: e.transferSize }));
    })()`);
  const bytesBefore = before.reduce((sum, e) => sum + e.bytes, 0);
  check(bytesBefore > 0 && bytesBefore <= BUDGET_BYTES,
        `first frame after ${(bytesBefore / 1e6).toFixed(2)} MB downloaded (budget ${BUDGET_BYTES / 1e6} MB): ` +
        before.map((e) => `${e.name.replace(url, "")} ${(e.bytes / 1e3).toFixed(0)} kB`).join(", "));
  const state = await probe();
  check(state.pixels[0] === 844 * 2 && state.pixels[1] === 390 * 2,
        `canvas drawn at pixel ratio 2 on a phone of ratio 3: ${state.pixels.join("x")} pixels`);

  // Frame time over a few seconds of the running game.
  const f0 = await probe(), t0 = Date.now();
  await sleep(3000);
  const f1 = await probe(), t1 = Date.now();
  // Per frame drawn: an unchanged frame draws nothing and costs next to nothing.
  const frameMs = (t1 - t0) / Math.max(1, f1.drawnFrames - f0.drawnFrames);
  await screenshot("phone_first.png");

  // The game opens on the lobby; a tap on a machine's tile loads it behind the loading panel.
  check((await probe()).scene === "Lobby", "the game opens on the lobby");
  // emscripten's OpenAL state (AL): each context plays through a WebAudio context.
  const audio = () => page.eval("typeof AL === 'undefined' ? 'none' : " +
                                "Object.values(AL.contexts).map((c) => c.audioCtx.state).join(',') || 'none'");
  const audioBefore = await audio();
  const tile = await locate("LobbyHUD/FruitParty");
  await page.tap(tile.x, tile.y);
  await page.waitFor(`(() => { const p = ${PROBE}; ` +
                     "return p.scene === 'FruitParty' && p.spins !== undefined; })()",
                     30000, "FruitParty after a tap on its tile").catch(() => {});
  check((await probe()).scene === "FruitParty", "a tap on a machine's tile opens the machine");
  const audioAfter = await audio();
  check(audioBefore === "none" && audioAfter === "running",
        `sound waits for the first tap, then plays (${audioBefore} -> ${audioAfter})`);
  await sleep(1500);  // the loading panel fades out

  // A tap on the spin button spins.
  await waitIdle();
  const spin = await locate("SlotHUD/HUD/Bottom/Spin");
  check(spin.x > 0 && spin.x < PHONE.width && spin.y > 0 && spin.y < PHONE.height,
        `spin button on screen at (${Math.round(spin.x)}, ${Math.round(spin.y)}) CSS px`);
  const spinsBefore = (await probe()).spins;
  const coinsBefore = await coins();
  await page.tap(spin.x, spin.y);
  await page.waitFor(`${PROBE}.spins > ${spinsBefore}`,
                     5000, "a spin after the tap").catch(() => {});
  check((await probe()).spins === spinsBefore + 1, "a tap on the spin button spins the reels");
  // Frames drawn per second while the reels turn (the idle lobby draws about once a second).
  const s0 = await probe(), st0 = Date.now();
  await sleep(1000);
  const s1 = await probe(), st1 = Date.now();
  const spinFps = ((s1.drawnFrames - s0.drawnFrames) * 1000) / (st1 - st0);
  await screenshot("phone_spinning.png");
  await waitIdle();

  // A lost WebGL context mid-spin: the page answers, the game goes on, the picture comes back.
  await sleep(1500);
  const balanceBeforeLoss = (await probe()).balance;
  const spinsBeforeLoss = (await probe()).spins;
  await page.tap(spin.x, spin.y);
  await page.waitFor(`${PROBE}.spinning`, 5000, "a spin");
  await page.eval("window.lossExt = document.getElementById('canvas').getContext('webgl')" +
                  ".getExtension('WEBGL_lose_context'); window.lossExt.loseContext(); true");
  await sleep(300);
  const gameProblems = () => page.problems.filter((l) => !l.startsWith("browser"));
  const problemsBeforeRestore = gameProblems().length;
  await page.eval("window.lossExt.restoreContext(); true");
  await sleep(300);
  const drawnAfterRestore = (await probe()).drawnFrames;
  await waitIdle();
  const afterLoss = await probe();
  await screenshot("phone_after_context_loss.png");
  // A dark page compresses to a few kilobytes; the game's picture to far more.
  const { data: shot } = await page.send("Page.captureScreenshot", { format: "png" });
  const shotKb = Buffer.from(shot, "base64").length / 1e3;
  const newProblems = gameProblems().slice(problemsBeforeRestore);
  check(afterLoss.spins === spinsBeforeLoss + 1 && afterLoss.drawnFrames > drawnAfterRestore && shotKb > 200 &&
        newProblems.length === 0,
        `a context lost and restored mid-spin: the spin completes and the picture returns ` +
        `(screenshot ${shotKb.toFixed(0)} kB${newProblems.length ? "; " + newProblems.join(" | ") : ""})`);
  const won = page.console.filter((l) => l.startsWith("line win")).length;
  check(typeof afterLoss.balance === "number" && afterLoss.balance >= balanceBeforeLoss - 20,
        `coins conserved across the loss (${balanceBeforeLoss} -> ${afterLoss.balance}, ${won} line wins logged)`);

  // A phone turned upright mid-spin: the rotate note shows and the game holds still (no frame
  // stepped, the reels where they were, the sound suspended); turned back, the same spin goes on
  // and ends, and the coins come out as bet and won.
  await waitIdle();
  await sleep(1000);
  const beforeUpright = await probe();
  const winsBeforeUpright = page.console.length;
  await page.tap(spin.x, spin.y);
  await page.waitFor(`${PROBE}.spinning`, 5000, "a spin before turning the phone");
  await sleep(200);
  await page.send("Emulation.setDeviceMetricsOverride",
                  { ...PHONE, width: PHONE.height, height: PHONE.width,
                    screenOrientation: { type: "portraitPrimary", angle: 0 } });
  await sleep(300);
  const upright0 = await probe();
  await sleep(2000);
  const upright1 = await probe();
  const noteShown = await page.eval("getComputedStyle(document.getElementById('rotate')).display");
  const soundUpright = await audio();
  await screenshot("phone_portrait.png");
  check(noteShown === "flex" && upright1.frames === upright0.frames && upright1.spinning &&
        upright1.spins === beforeUpright.spins + 1 && soundUpright === "suspended",
        `turned upright mid-spin, the game holds still behind the rotate note (note ${noteShown}; frames ` +
        `${upright0.frames} -> ${upright1.frames} in 2 s; spinning ${upright1.spinning}; sound ${soundUpright})`);
  await page.send("Emulation.setDeviceMetricsOverride", PHONE);
  await waitIdle();
  const turnedBack = await probe();
  const spinLog = page.console.slice(winsBeforeUpright);
  const paid = spinLog.map((l) => /^line win: .*, pay (\d+),/.exec(l)).filter(Boolean)
    .reduce((sum, m) => sum + Number(m[1]), 0);
  // A scatter or free spins won go on to more than this spin: then only the stored coins are checked.
  const scatter = spinLog.some((l) => l.startsWith("scatter win") || /free spins [1-9]/.test(l));
  const stored = Number(String(await coins()).replace(/^i:/, ""));
  const expected = beforeUpright.balance - beforeUpright.bet + paid;
  check(turnedBack.frames > upright1.frames && turnedBack.spins >= beforeUpright.spins + 1 &&
        stored === turnedBack.balance && await audio() === "running" &&
        (scatter || (turnedBack.spins === beforeUpright.spins + 1 && !turnedBack.spinning && turnedBack.balance === expected)),
        `turned back, the spin completes and the coins are conserved (${beforeUpright.balance} - bet ` +
        `${beforeUpright.bet} + line pays ${paid}${scatter ? " + a scatter or free spins" : ""} -> ${turnedBack.balance}, stored ${stored})`);

  // A tap on a line button changes the lines.
  const lineButton = await locate("LineButtons/LineButton1");
  if (lineButton.x === undefined) {
    notes.push("no line buttons in this build: the line-button tap is not checked");
  } else {
    const linesBefore = (await probe()).lines;
    await page.tap(lineButton.x, lineButton.y);
    await sleep(300);
    check((await probe()).lines !== linesBefore, "a tap on a line button changes the selected lines");
  }

  // A reload keeps the balance.
  const coinsAfterSpin = await coins();
  if (coinsAfterSpin === null) {
    notes.push("the balance is not stored in this build: the reload check covers the page only");
    await page.send("Page.reload");
    await page.waitFor("!window.sorvoFirstFrameMs || document.readyState !== 'complete'", 5000).catch(() => {});
    await openGame();
    check(true, "the page opens again after a reload");
  } else {
    // Three spins may well come out even: what is stored is checked against what is shown.
    const shown = (await probe()).balance;
    check(coinsAfterSpin === `i:${shown}`, `the spins' coins are stored (${coinsBefore} -> ${coinsAfterSpin}, shown ${shown})`);
    await page.send("Page.reload");
    await sleep(500);
    await openGame();
    const after = await probe();
    check(await coins() === coinsAfterSpin && (shown === undefined || after.balance === shown),
          `a reload keeps the balance (${coinsAfterSpin})`);
  }
  await sleep(1000);
  await screenshot("phone.png");

  // The lobby's sounds arrive after its first frame, and its sound master takes them.
  const arrived = page.console.find((l) => /^content: \d+ sounds arrived/.test(l));
  check(!!arrived && !/^content: 0 /.test(arrived), `the sounds come after the first frame (${arrived || "never"})`);

  // The deferred music arrives after the first frame.
  const music = await page.waitFor(`performance.getEntriesByType("resource")
      .filter((e) => /music_loop\.[0-9a-f]{12}\.wav$/.test(e.name)).map((e) => e.startTime)[0]`, 30000, "the music");
  check(music >= (await page.eval("window.sorvoFirstFrameMs")) - 1,
        "the music, named after its content, is fetched after the first frame");
  await page.waitFor(`${PROBE}.music === true`, 10000,
                     "the music to play").catch(() => {});
  check((await probe()).music === true, "the music plays once it has arrived");

  // Every scene of the build list opens (?scene=NAME, as --scene on the desktop).
  for (const name of (await probe()).buildList) {
    await page.send("Page.navigate", { url: `${url}?scene=${encodeURIComponent(name)}` });
    await sleep(300);
    await openGame();
    const runs = await page.waitFor(`(() => { const p = ${PROBE};
        return p.scene === ${JSON.stringify(name)} && p.frames >= 10; })()`, 30000, `10 frames of ${name}`)
      .catch(() => false);
    const at = await probe();
    check(runs, `scene ${name} runs (${at.scene}, ${at.frames} frames)`);
    await screenshot(`phone_scene_${name}.png`);
  }

  // A normal session (lobby, machine, spins, wins, reloads, every scene) says nothing at the
  // warning or error level, but for the one warning of the context loss above.
  // Not counted: the loss's own warning, and the software GL's notes on the test's screenshots.
  const problems = page.problems.filter((l) => !/WebGL context was lost|GL Driver Message/.test(l));
  check(problems.length === 0, `no console warning or error in a normal session` +
        (problems.length ? `: ${problems.slice(0, 5).join(" | ")}` : ""));

  await laterVisits();
  const slow = await slowLink();

  // Bad input: a broken content file shows its message on the page; so does a browser without WebGL.
  const broken = await openPhonePage(true);
  await broken.send("Fetch.enable", { patterns: [{ urlPattern: "*content/base.*.pack", requestStage: "Response" }] });
  broken.onEvent("Fetch.requestPaused", async (p) => {
    const { body, base64Encoded } = await broken.send("Fetch.getResponseBody", { requestId: p.requestId });
    const bytes = Buffer.from(body, base64Encoded ? "base64" : "utf8");
    const from = Buffer.from('"sprite": "reel_divider"'), to = Buffer.from('"sprite": "reel_dividex"');
    for (let at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + 1)) to.copy(bytes, at);
    await broken.send("Fetch.fulfillRequest", { requestId: p.requestId, responseCode: 200,
      responseHeaders: [{ name: "Content-Type", value: "application/octet-stream" }],
      body: bytes.toString("base64") });
  });
  await broken.send("Page.navigate", { url: `${url}?scene=FruitParty` });
  const shown = await broken.waitFor("window.sorvoError && document.getElementById('error').textContent",
                                     60000, "the content error on the page");
  check(/fruit_party\.json/.test(shown) && /reel_dividex/.test(shown),
        `a broken scene file shows its error on the page: "${shown.replace(/\s+/g, " ").slice(0, 160)}"`);
  await broken.send("Page.captureScreenshot", { format: "png" })
    .then(({ data }) => writeFileSync(join(out, "phone_content_error.png"), Buffer.from(data, "base64")));

  // A package that cannot be downloaded is said on the page, and its button tries again.
  const missing = await openPhonePage(true);
  let refuse = true;
  await missing.send("Fetch.enable", { patterns: [{ urlPattern: "*content/base.*.pack", requestStage: "Request" }] });
  missing.onEvent("Fetch.requestPaused", (p) => {
    if (refuse) missing.send("Fetch.fulfillRequest", { requestId: p.requestId, responseCode: 404, body: "" });
    else missing.send("Fetch.continueRequest", { requestId: p.requestId });
  });
  await missing.send("Page.navigate", { url });
  const told = await missing.waitFor("window.sorvoError && document.getElementById('error').textContent", 30000,
                                     "the download error");
  const hasRetry = await missing.eval("!!document.getElementById('retry')");
  refuse = false;
  await missing.eval("document.getElementById('retry').click(); true");
  const retried = await missing.waitFor("window.sorvoFirstFrameMs", 60000, "the game after a retry").catch(() => false);
  check(/404/.test(told) && hasRetry && !!retried,
        `a package that answers 404 is said on the page ("${told.replace(/\s+/g, " ").slice(0, 100)}"), and "Try again" starts the game`);

  // The sounds, fetched after the first frame, cannot be downloaded: the lobby plays on silently,
  // the page says so once and tries once more, and nothing repeats in the console after that; the
  // machine opened later waits for them behind its loading panel and gets them.
  const silent = await openPhonePage(true);
  await silent.send("Network.enable");
  await silent.send("Network.setBypassServiceWorker", { bypass: true });  // every try reaches the network
  let refuseSounds = true, soundTries = 0;
  await silent.send("Fetch.enable", { patterns: [{ urlPattern: "*content/sounds.*.pack", requestStage: "Request" }] });
  silent.onEvent("Fetch.requestPaused", (p) => {
    if (!refuseSounds) return silent.send("Fetch.continueRequest", { requestId: p.requestId });
    ++soundTries;
    return silent.send("Fetch.fulfillRequest", { requestId: p.requestId, responseCode: 503, body: "" });
  });
  await silent.send("Page.navigate", { url });
  await silent.waitFor("window.sorvoFirstFrameMs || window.sorvoError", 60000, "the first frame without the sounds");
  const untilTries = Date.now() + 20000;
  while (soundTries < 2 && Date.now() < untilTries) await sleep(250);
  await sleep(500);
  const quiet0 = await probeOn(silent);
  const problemsAfterTries = silent.problems.length;
  await sleep(4000);
  const quiet1 = await probeOn(silent);
  const toldOnce = silent.console.filter((l) => /plays without its sounds/.test(l));
  const gameSaid = silent.problems.filter((l) => !l.startsWith("browser"));
  check(quiet0.scene === "Lobby" && quiet1.frames > quiet0.frames && soundTries === 2 && toldOnce.length === 1 &&
        gameSaid.length === 0 && silent.problems.length === problemsAfterTries && !(await silent.eval("window.sorvoError || ''")),
        `the sounds answer 503: the lobby plays on (${quiet0.frames} -> ${quiet1.frames} frames), ${soundTries} tries, ` +
        `said once ("${toldOnce[0] || "never"}"), nothing new in the console after the last try` +
        (gameSaid.length ? `; ${gameSaid.join(" | ")}` : ""));
  refuseSounds = false;
  const silentTile = await locateOn(silent, "LobbyHUD/FruitParty");
  await silent.tap(silentTile.x, silentTile.y);
  const machine = await silent.waitFor(`(() => { const p = ${PROBE}; return p.scene === "FruitParty" && p.spins !== undefined; })()`,
                                       30000, "FruitParty once the sounds answer").catch(() => false);
  const soundsFetched = await silent.eval(`performance.getEntriesByType("resource")
      .filter((e) => e.name.includes("/content/sounds.") && e.name.endsWith(".pack") && e.responseStatus === 200).length`);
  check(!!machine && soundsFetched === 1, `a machine opened afterwards gets the sounds and runs (${soundsFetched} download of them)`);
  await silent.close().catch(() => {});

  const noWebGl = await openPhonePage(true);
  await noWebGl.send("Page.addScriptToEvaluateOnNewDocument", { source: `
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
      };` });
  await noWebGl.send("Page.navigate", { url });
  const said = await noWebGl.waitFor("window.sorvoError && document.getElementById('error').textContent",
                                     30000, "the WebGL message");
  check(/WebGL/.test(said), `without WebGL the page says so: "${said.replace(/\s+/g, " ").slice(0, 120)}"`);

  const work = (await probe()).workMs;
  const summary = { panelMs: Math.round(panelMs), firstFrameMs: Math.round(firstFrameMs), bytesBeforeFirstFrame: bytesBefore,
                    frameMs: Number(frameMs.toFixed(2)), workMsPerFrame: Number(work.toFixed(2)),
                    framesPerSecondSpinning: Number(spinFps.toFixed(1)), slowLink: slow };
  writeFileSync(join(out, "phone_test.json"), JSON.stringify(summary, null, 1) + "\n");
  console.log(`     loading panel at ${summary.panelMs} ms, time to first frame ${summary.firstFrameMs} ms; idle frame time ${summary.frameMs} ms ` +
              `(game work ${summary.workMsPerFrame} ms per frame); ${summary.framesPerSecondSpinning} frames ` +
              `a second while spinning`);
} catch (e) {
  failures.push(e.message);
  console.log("FAIL " + e.message);
  if (page) await screenshot_on_failure(page);
} finally {
  if (page && (failures.length || process.env.SORVO_WEB_CONSOLE))
    console.log("page console:\n  " + page.console.slice(-60).join("\n  "));
  await chromium.close();
  server.close();
  checksServer.close();
}
for (const n of notes) console.log("note " + n);
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("all checks passed");

// The first visit on a slow phone link (DevTools' emulation: 1.6 Mbps down, 150 ms latency), as
// figures: when the loading panel is painted, when the first downloads are in and installed,
// when the lobby draws its first frame and takes taps, and the bytes before it. Measured, not
// checked: the times are the link's, not the code's.
async function slowLink() {
  const p = await Page.open(chromium.browser, true);
  try {
    for (const m of ["Runtime.enable", "Page.enable", "Network.enable"]) await p.send(m);
    await p.send("Emulation.setDeviceMetricsOverride", PHONE);
    await p.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await p.send("Page.navigate", { url });
    // The loading panel while the downloads come in.
    await p.waitFor("performance.getEntriesByName('first-contentful-paint').length", 20000, "the loading panel");
    await sleep(1500);
    const { data } = await p.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, "phone_loading.png"), Buffer.from(data, "base64"));
    console.log(`     screenshot ${join(out, "phone_loading.png")}`);
    await p.waitFor("window.sorvoFirstFrameMs || window.sorvoError", 120000, "the first frame on a slow link");
    const r = await p.eval(`(() => {
        const t = window.sorvoFirstFrameMs;
        const paint = performance.getEntriesByName("first-contentful-paint")[0];
        const all = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
        const mark = (name) => (performance.getEntriesByName(name)[0] || {}).startTime;
        return { panelMs: paint ? paint.startTime : null, firstFrameMs: t,
                 downloadedMs: mark("sorvo: downloaded"), installedMs: mark("sorvo: installed"),
                 bytes: all.filter((e) => e.responseEnd <= t).reduce((sum, e) => sum + e.transferSize, 0) };
      })()`);
    const lobby = await p.waitFor(`(() => { const p = ${PROBE}; return p.scene === "Lobby" && p.frames >= 2; })()`,
                                  20000, "the lobby on a slow link").catch(() => false);
    const figures = { panelMs: Math.round(r.panelMs), downloadedMs: Math.round(r.downloadedMs),
                      installedMs: Math.round(r.installedMs), lobbyMs: Math.round(r.firstFrameMs),
                      bytesBeforeFirstFrame: r.bytes };
    console.log(`     slow link (1.6 Mbps, 150 ms): loading panel at ${figures.panelMs} ms, downloads in at ` +
                `${figures.downloadedMs} ms, installed at ${figures.installedMs} ms, lobby ` +
                `${lobby ? "playable" : "NOT running"} at ${figures.lobbyMs} ms after ${(r.bytes / 1e6).toFixed(2)} MB`);
    check(!!lobby, "the lobby opens on a slow link");
    return figures;
  } finally {
    await p.close().catch(() => {});
  }
}

// Visits after the first, on a copy of the site served on its own: a second visit online asks
// again for the page only (and has a 304 for it); one with the network off
// opens the lobby and plays a machine; a new build replaces the kept one whole.
async function laterVisits() {
  const copy = mkdtempSync(join(tmpdir(), "sorvo-site-"));
  cpSync(site, copy, { recursive: true });
  let host = await serve(copy, 0);
  const port = host.address().port;
  const home = `http://127.0.0.1:${port}/`;
  let asked = [];
  const listen = (h) => h.on("request", (req, res) => res.on("finish", () => asked.push(`${res.statusCode} ${req.url}`)));
  listen(host);
  const visitor = await Page.open(chromium.browser, true);
  try {
    for (const m of ["Runtime.enable", "Page.enable", "Network.enable"]) await visitor.send(m);
    await visitor.send("Emulation.setDeviceMetricsOverride", PHONE);
    await visitor.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    const opened = async (what) => {
      await visitor.waitFor("window.sorvoFirstFrameMs || window.sorvoError", 60000, what);
      const error = await visitor.eval("window.sorvoError || ''");
      if (error) throw new Error(`${what}: the page shows an error: ${error}`);
    };
    // Kept: the worker is active once every file of the build is in its cache.
    const kept = async () => {
      await visitor.waitFor("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated'",
                            60000, "the offline worker");
      return visitor.eval("caches.keys()");
    };
    await visitor.send("Page.navigate", { url: home });
    await opened("the first visit");
    const build = await visitor.eval("manifest.build");
    const cachesFirst = await kept();
    check(cachesFirst.length === 1 && cachesFirst[0] === `sorvo-${build}`, `the first visit keeps build ${build} (${cachesFirst})`);

    asked = [];
    await visitor.send("Page.reload");
    await sleep(300);
    await opened("the second visit");
    await visitor.waitFor(`${PROBE}.frames >= 10`, 20000, "10 frames of the second visit");
    const sent = asked.filter((a) => a.startsWith("200 ") && !a.endsWith("/sw.js"));
    check(sent.length === 0 && asked.some((a) => a === "304 /"),
          `a second visit downloads nothing it has (asked: ${asked.join(", ")})`);

    // Network off: the server gone, and the page offline.
    host.closeAllConnections();
    await new Promise((ok) => host.close(ok));
    await visitor.send("Network.emulateNetworkConditions",
                       { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await visitor.send("Page.reload");
    await sleep(300);
    await opened("the visit with the network off");
    const lobby = await visitor.waitFor(`(() => { const p = ${PROBE}; return p.scene === "Lobby" && p.frames >= 10 && p; })()`,
                                        20000, "the lobby offline");
    const tile = await locateOn(visitor, "LobbyHUD/FruitParty");
    await visitor.tap(tile.x, tile.y);
    await visitor.waitFor(`(() => { const p = ${PROBE}; return p.scene === "FruitParty" && p.spins !== undefined && !p.spinning; })()`,
                          30000, "FruitParty offline");
    await sleep(1500);  // the loading panel fades out
    const spin = await locateOn(visitor, "SlotHUD/HUD/Bottom/Spin");
    const before = await probeOn(visitor);
    await visitor.tap(spin.x, spin.y);
    await visitor.waitFor(`(() => { const p = ${PROBE}; return p.spins > ${before.spins} && !p.spinning; })()`,
                          20000, "a spin offline").catch(() => {});
    const after = await probeOn(visitor);
    check(lobby.scene === "Lobby" && after.scene === "FruitParty" && after.spins === before.spins + 1,
          `with the network off the lobby opens and FruitParty spins (${before.spins} -> ${after.spins} spins)`);
    const { data } = await visitor.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, "phone_offline.png"), Buffer.from(data, "base64"));

    // A new build: the same program with one content file changed, packed again.
    const content = mkdtempSync(join(tmpdir(), "sorvo-content-"));
    cpSync(join(dirname(site), "content"), content, { recursive: true });
    appendFileSync(join(content, "scenes", "lobby.json"), "\n");
    const packer = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "app", "web", "pack_content.mjs");
    const packed = JSON.parse(await visitor.eval("JSON.stringify(manifest)"));
    execFileSync(process.execPath, [packer, content, copy, ...Object.keys(packed.later).map((ref) => ["--later", ref]).flat()],
                 { stdio: "ignore" });
    rmSync(content, { recursive: true, force: true });
    host = await serve(copy, port);
    listen(host);
    await visitor.send("Network.emulateNetworkConditions",
                       { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await visitor.send("Page.reload");
    await sleep(300);
    await opened("the visit after a new build");
    const newBuild = await visitor.eval("manifest.build");
    // The new worker takes over once it has every file of the new build; the old cache goes.
    const cachesNew = await visitor.waitFor(`caches.keys().then((k) => k.length === 1 && k[0] === "sorvo-${newBuild}" && k)`,
                                            60000, "the new build's cache").catch(() => visitor.eval("caches.keys()"));
    const runs = await visitor.waitFor(`${PROBE}.frames >= 10`, 20000, "10 frames of the new build").catch(() => false);
    check(newBuild !== build && !!runs && cachesNew.length === 1 && cachesNew[0] === `sorvo-${newBuild}`,
          `a new build replaces the kept one (${build} -> ${newBuild}; kept: ${cachesNew})`);
    // The page of the next visit is the new build's, from the new cache with the network off.
    await visitor.send("Network.emulateNetworkConditions",
                       { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    host.closeAllConnections();
    await new Promise((ok) => host.close(ok));
    await visitor.send("Page.reload");
    await sleep(300);
    await opened("the new build offline");
    const offlineBuild = await visitor.eval("manifest.build");
    check(offlineBuild === newBuild, `offline after the new build, the page runs build ${offlineBuild}`);
  } finally {
    host.close();
    await visitor.close().catch(() => {});
    rmSync(copy, { recursive: true, force: true });
  }
}

async function screenshot_on_failure(p) {
  try {
    const { data } = await p.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, "phone_failure.png"), Buffer.from(data, "base64"));
  } catch {}
}
