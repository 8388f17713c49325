// A small static server for the browser build: serves one folder on 127.0.0.1, gzipped when the
// browser accepts it (what a real host sends), and nothing outside that folder. Every answer
// carries validators (ETag, Last-Modified), so that an unchanged file costs a 304; a file named
// after its content (name.<12 hex digits>.ext) may be kept for good, everything else (the page,
// packages.json, the offline worker) is asked again on each use.
//   node scripts/web_serve.mjs DIR [PORT]     PORT 0 (the default 8080 if absent) picks a free one
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { createReadStream, readFileSync, statSync } from "node:fs";
import { basename, extname, join, normalize, resolve, sep } from "node:path";
import { createGzip } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".wav": "audio/wav", ".json": "application/json",
  ".png": "image/png", ".jpg": "image/jpeg", ".svg": "image/svg+xml", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};
// Already compressed: sending them through gzip again only costs time.
const STORED = new Set([".png", ".jpg", ".ico"]);
const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z]+$/;
export const KEEP_FOR_GOOD = "public, max-age=31536000, immutable";
export const ASK_AGAIN = "no-cache";

// The entity tag of a file's bytes, computed once per version of the file (size and time).
const tags = new Map();
function entityTag(file, stat) {
  const version = `${stat.size}:${stat.mtimeMs}`;
  const known = tags.get(file);
  if (known && known.version === version) return known.tag;
  const tag = '"' + createHash("sha256").update(readFileSync(file)).digest("hex").slice(0, 20) + '"';
  tags.set(file, { version, tag });
  return tag;
}

// Whether the browser's copy is this one: If-None-Match when sent (weak comparison, as for a
// GET), else If-Modified-Since.
function unchanged(req, tag, stat) {
  const match = req.headers["if-none-match"];
  if (match !== undefined) {
    const strip = (t) => t.trim().replace(/^W\//, "").replace(/-gzip"$/, '"');
    return match.trim() === "*" || match.split(",").some((t) => strip(t) === tag);
  }
  const since = Date.parse(req.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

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
    const gzip = !STORED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const tag = entityTag(file, stat);
    const headers = {
      "Cache-Control": CONTENT_NAMED.test(basename(file)) ? KEEP_FOR_GOOD : ASK_AGAIN,
      // The gzipped body is other bytes than the file's: a tag of its own.
      "ETag": gzip ? tag.replace(/"$/, '-gzip"') : tag,
      "Last-Modified": new Date(stat.mtimeMs).toUTCString(),
      "Vary": "Accept-Encoding",
    };
    if (unchanged(req, tag, stat)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Type"] = TYPES[ext] || "application/octet-stream";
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
