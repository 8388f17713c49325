// A small static server for the browser build: serves one folder on 127.0.0.1, gzipped when the
// browser accepts it (what a real host sends), and nothing outside that folder.
//   node scripts/web_serve.mjs DIR [PORT]     PORT 0 (the default 8080 if absent) picks a free one
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { createGzip } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".wav": "audio/wav", ".json": "application/json",
  ".png": "image/png", ".jpg": "image/jpeg",
};
// Already compressed: sending them through gzip again only costs time.
const STORED = new Set([".png", ".jpg"]);

export function serve(dir, port = 0, host = "127.0.0.1") {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile() || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(stat ? 405 : 404).end();
      return;
    }
    const ext = extname(file);
    const headers = { "Content-Type": TYPES[ext] || "application/octet-stream", "Cache-Control": "no-cache" };
    const gzip = !STORED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    if (gzip) headers["Content-Encoding"] = "gzip";
    else headers["Content-Length"] = stat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    const body = createReadStream(file);
    (gzip ? body.pipe(createGzip({ level: 6 })) : body).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node scripts/web_serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(dir, port === undefined ? 8080 : Number(port));
  console.log(`Sorvo is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
