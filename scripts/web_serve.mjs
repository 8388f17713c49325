// A small static server for the browser build: serves one folder on 127.0.0.1, compressed with
// brotli or gzip when the browser accepts it (what a real host sends: each body compressed once,
// at the best level), and nothing outside that folder. Every answer
// carries validators (ETag, Last-Modified), so that an unchanged file costs a 304; a file named
// after its content (name.<12 hex digits>.ext) may be kept for good, everything else (the page,
// the offline worker) is asked again on each use.
//   node scripts/web_serve.mjs DIR [PORT]     PORT 0 (the default 8080 if absent) picks a free one
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { basename, extname, join, normalize, resolve, sep } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".wav": "audio/wav", ".json": "application/json",
  ".png": "image/png", ".jpg": "image/jpeg", ".svg": "image/svg+xml", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};
// Already compressed: sending them through gzip again only costs time.
const STORED = new Set([".png", ".jpg", ".ico", ".br", ".gz"]);
const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z]+$/;
export const KEEP_FOR_GOOD = "public, max-age=31536000, immutable";
export const ASK_AGAIN = "no-cache";

// What is known of one version (size and time) of a file: its bytes, read once, its entity tag
// and its bodies as sent, by encoding, made when first asked for.
const versions = new Map();
function versionOf(file, stat) {
  const version = `${stat.size}:${stat.mtimeMs}`;
  const known = versions.get(file);
  if (known && known.version === version) return known;
  const bytes = readFileSync(file);
  const tag = '"' + createHash("sha256").update(bytes).digest("hex").slice(0, 20) + '"';
  const entry = { version, tag, bytes, bodies: new Map() };
  versions.set(file, entry);
  return entry;
}
// The build compresses its downloads once at the best level (NAME.br, NAME.gz beside NAME, as a
// host serves them); any other file is compressed here, quickly.
const ENCODINGS = {
  br: { suffix: ".br", encode: (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 5 } }) },
  gzip: { suffix: ".gz", encode: (bytes) => gzipSync(bytes, { level: 6 }) },
};
function body(file, stat, entry, encoding) {
  if (!entry.bodies.has(encoding)) {
    let bytes = null;
    if (encoding) {
      const kept = file + ENCODINGS[encoding].suffix;
      try {
        if (statSync(kept).mtimeMs >= stat.mtimeMs) bytes = readFileSync(kept);
      } catch {}
    }
    entry.bodies.set(encoding, bytes || (encoding ? ENCODINGS[encoding].encode(entry.bytes) : entry.bytes));
  }
  return entry.bodies.get(encoding);
}

// The encoding to send: brotli before gzip, each only when the browser accepts it (a q of 0
// refuses it).
export function chooseEncoding(accept) {
  const weights = new Map();
  for (const part of (accept || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    if (name) weights.set(name, q ? Number(q[1]) : 1);
  }
  const accepts = (e) => (weights.has(e) ? weights.get(e) > 0 : (weights.get("*") || 0) > 0);
  return ["br", "gzip"].find(accepts) || null;
}

// Whether the browser's copy is this one: If-None-Match when sent (weak comparison, as for a
// GET; a tag of any encoding names the same file), else If-Modified-Since.
function unchanged(req, tag, stat) {
  const match = req.headers["if-none-match"];
  if (match !== undefined) {
    const strip = (t) => t.trim().replace(/^W\//, "").replace(/-(gzip|br)"$/, '"');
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
    const encoding = STORED.has(ext) ? null : chooseEncoding(req.headers["accept-encoding"]);
    const entry = versionOf(file, stat);
    const tag = entry.tag;
    const headers = {
      "Cache-Control": CONTENT_NAMED.test(basename(file)) ? KEEP_FOR_GOOD : ASK_AGAIN,
      // A compressed body is other bytes than the file's: a tag of its own.
      "ETag": encoding ? tag.replace(/"$/, `-${encoding}"`) : tag,
      "Last-Modified": new Date(stat.mtimeMs).toUTCString(),
      "Vary": "Accept-Encoding",
    };
    if (unchanged(req, tag, stat)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Type"] = TYPES[ext] || "application/octet-stream";
    const sent = body(file, stat, entry, encoding);
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Content-Length"] = sent.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : sent);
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
