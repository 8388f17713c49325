// The static server's caching and compression: validators on every answer, a 304 for an
// unchanged file (by tag or by date, compressed or not), a tag per encoding, the build's
// compressed copies when present, a new body once the file changes, and a long life only for the
// files named after their content.
//   node tests/web/serve_test.mjs
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { brotliDecompressSync, gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ASK_AGAIN, KEEP_FOR_GOOD, chooseEncoding, serve } from "../../scripts/web_serve.mjs";

const dir = mkdtempSync(join(tmpdir(), "sorvo-serve-"));
writeFileSync(join(dir, "index.html"), "<!doctype html><p>page</p>");
writeFileSync(join(dir, "packages.json"), '{"build": "one"}');
writeFileSync(join(dir, "base.0123456789ab.pack"), Buffer.alloc(4096, 7));
writeFileSync(join(dir, "icon.png"), Buffer.from("not really a png"));
// The build's own compressed copy of the program: sent as it is.
const program = Buffer.from("program ".repeat(500));
writeFileSync(join(dir, "sorvo.0123456789ab.wasm"), program);
writeFileSync(join(dir, "sorvo.0123456789ab.wasm.gz"), gzipSync(program, { level: 9 }));
const server = await serve(dir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};
// node's fetch asks for gzip unless told otherwise.
const get = (path, headers = {}) => fetch(base + path, { headers });

try {
  for (const [accept, chosen] of [["gzip, deflate, br, zstd", "br"], ["gzip, deflate", "gzip"], ["br;q=0, gzip", "gzip"],
                                  ["identity", null], ["", null], ["*", "br"], ["*, br;q=0", "gzip"],
                                  ["BR; q=0.5", "br"], ["gzip;q=0", null]]) {
    check(chooseEncoding(accept) === chosen, `Accept-Encoding "${accept}" gets ${chosen || "the file as stored"}`);
  }

  const tags = new Map();  // path -> the tags sent, one per encoding
  for (const [path, cache, compressed] of [
    ["", ASK_AGAIN, true],
    ["packages.json", ASK_AGAIN, true],
    ["base.0123456789ab.pack", KEEP_FOR_GOOD, true],
    ["icon.png", ASK_AGAIN, false],
  ]) {
    for (const accept of ["br", "gzip", "identity"]) {
      const first = await get(path, { "Accept-Encoding": accept });
      await first.arrayBuffer();
      const tag = first.headers.get("etag"), date = first.headers.get("last-modified");
      const sent = first.headers.get("content-encoding");
      check(first.status === 200 && !!tag && !!date && first.headers.get("cache-control") === cache &&
            sent === (compressed && accept !== "identity" ? accept : null),
            `/${path} (${accept}): 200, ${cache}, sent as ${sent || "stored"}, tag ${tag}`);
      if (!tags.has(path)) tags.set(path, new Set());
      tags.get(path).add(tag);
      for (const [name, value] of [["If-None-Match", tag], ["If-None-Match", `W/${tag}`],
                                   ["If-None-Match", `"other", ${tag}`], ["If-Modified-Since", date]]) {
        const again = await get(path, { "Accept-Encoding": accept, [name]: value });
        const body = await again.arrayBuffer();
        check(again.status === 304 && body.byteLength === 0 && again.headers.get("etag") === tag,
              `/${path} (${accept}) with ${name}: ${value}: ${again.status}, ${body.byteLength} bytes`);
      }
    }
    check(tags.get(path).size === (compressed ? 3 : 1), `/${path}: a tag per encoding sent (${[...tags.get(path)]})`);
  }

  // The body decodes to the file; the build's gzipped copy is sent as it is, brotli made here.
  const raw = (path, accept) => new Promise((ok, fail) => {
    import("node:http").then(({ get: httpGet }) => httpGet(base + path, { headers: { "Accept-Encoding": accept } }, (res) => {
      const parts = [];
      res.on("data", (p) => parts.push(p));
      res.on("end", () => ok({ encoding: res.headers["content-encoding"], bytes: Buffer.concat(parts) }));
    }).on("error", fail));
  });
  const gz = await raw("sorvo.0123456789ab.wasm", "gzip");
  const br = await raw("sorvo.0123456789ab.wasm", "br");
  check(gz.encoding === "gzip" && gz.bytes.equals(gzipSync(program, { level: 9 })) &&
        br.encoding === "br" && brotliDecompressSync(br.bytes).equals(program),
        `the build's gzipped copy is sent as it is (${gz.bytes.length} bytes), brotli decodes to the file (${br.bytes.length} bytes)`);

  // A changed file is sent again, with a new tag, to a browser holding the old one.
  const old = await get("packages.json");
  await old.arrayBuffer();
  writeFileSync(join(dir, "packages.json"), '{"build": "two"}');
  const later = new Date(Date.now() + 5000);
  utimesSync(join(dir, "packages.json"), later, later);
  const changed = await get("packages.json", { "If-None-Match": old.headers.get("etag") });
  const text = await changed.text();
  check(changed.status === 200 && text === '{"build": "two"}' && changed.headers.get("etag") !== old.headers.get("etag"),
        `a changed file is sent again (${changed.status}, ${text})`);
  const stale = await get("packages.json", { "If-Modified-Since": old.headers.get("last-modified") });
  await stale.arrayBuffer();
  check(stale.status === 200, `a date before the change gets the file (${stale.status})`);

  const missing = await get("nothing.json", { "If-None-Match": "*" });
  check(missing.status === 404, `a missing file is 404 whatever the validators (${missing.status})`);
} finally {
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("all server checks passed");
