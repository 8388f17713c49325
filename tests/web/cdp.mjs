// A small DevTools-protocol client: starts Debian's chromium headless with a fresh profile and
// talks to its pages over the browser's WebSocket endpoint.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWebSocket } from "./websocket.mjs";

export async function launchChromium(binary = process.env.CHROMIUM || "chromium") {
  const profile = mkdtempSync(join(tmpdir(), "sorvo-chromium-"));
  const args = [
    // Software WebGL on purpose: a machine without a GPU is what the test runs on.
    "--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, "--remote-debugging-port=0", "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has no sandbox
  // A process group of its own, so closing ends chromium's helper processes too.
  const child = spawn(binary, args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  let stderr = "";
  const endpoint = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error("chromium did not start:\n" + stderr)), 30000);
    child.stderr.on("data", (chunk) => {
      stderr += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
      if (m) {
        clearTimeout(timer);
        ok(m[1]);
      }
    });
    child.once("exit", (code) => fail(new Error(`chromium exited (${code}):\n${stderr}`)));
  });
  child.stderr.removeAllListeners("data");
  child.stderr.resume();
  const browser = await Connection.open(endpoint);
  return {
    browser,
    async close() {
      // Debian's chromium is a wrapper script: the browser is its child, in the same group.
      await Promise.race([browser.send("Browser.close").catch(() => {}),
                          new Promise((ok) => setTimeout(ok, 3000))]);
      browser.close();
      const exited = new Promise((ok) => (child.exitCode !== null ? ok() : child.once("exit", ok)));
      try {
        process.kill(-child.pid, "SIGTERM");
      } catch {}
      await exited;
      // Helpers may still be writing the profile for a moment after the browser has gone.
      for (let attempt = 0; ; ++attempt) {
        try {
          rmSync(profile, { recursive: true, force: true });
          break;
        } catch (e) {
          if (attempt === 20) {
            console.warn(`cannot remove ${profile}: ${e.message}`);
            break;
          }
          await new Promise((ok) => setTimeout(ok, 250));
        }
      }
    },
  };
}

export class Connection {
  static async open(url) {
    return new Connection(await openWebSocket(url));
  }
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { ok, fail, method } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) fail(new Error(`${method}: ${msg.error.message}`));
        else ok(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((ok, fail) => this.waiting.set(id, { ok, fail, method }));
  }
  on(listener) {
    this.listeners.push(listener);
  }
  close() {
    this.ws.close();
  }
}

// One page (tab) of the browser.
export class Page {
  // `isolated`: in a browser context of its own (no cookies, storage, caches or offline worker of
  // the other pages).
  static async open(browser, isolated = false) {
    const params = { url: "about:blank" };
    if (isolated) params.browserContextId = (await browser.send("Target.createBrowserContext")).browserContextId;
    const { targetId } = await browser.send("Target.createTarget", params);
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(browser, sessionId, targetId);
  }
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    this.problems = [];  // console warnings and errors, exceptions, the browser's own warnings
    browser.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled") {
        const line = msg.params.args.map((a) => a.value ?? a.description).join(" ");
        this.console.push(line);
        if (msg.params.type === "warning" || msg.params.type === "error")
          this.problems.push(`${msg.params.type}: ${line}`);
      }
      if (msg.method === "Runtime.exceptionThrown") {
        const line = "exception: " + msg.params.exceptionDetails.text + " " +
                     (msg.params.exceptionDetails.exception?.description || "");
        this.console.push(line);
        this.problems.push(line);
      }
      // The browser's own complaints (autoplay, failed loads, deprecations).
      if (msg.method === "Log.entryAdded" && ["warning", "error"].includes(msg.params.entry.level))
        this.problems.push(`browser ${msg.params.entry.level}: ${msg.params.entry.text} ${msg.params.entry.url || ""}`);
    });
  }
  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }
  close() {
    return this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
  onEvent(method, handler) {
    this.browser.on((msg) => {
      if (msg.sessionId === this.sessionId && msg.method === method) handler(msg.params);
    });
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  // Polls `expression` until it is truthy; returns its value.
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what || expression}`);
      await new Promise((ok) => setTimeout(ok, 100));
    }
  }
  async tap(x, y) {
    const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await new Promise((ok) => setTimeout(ok, 80));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
}
