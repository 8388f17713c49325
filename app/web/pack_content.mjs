// The browser build's downloads: splits the baked content into packages by the scenes that need
// each file, so that the first scene waits only for its own; names every download after its
// content, so that a browser may keep it for good and a new build never mixes with an old one.
//   node app/web/pack_content.mjs CONTENT_DIR SITE_DIR [--later REF]... [--cache DIR]
// Reads SITE_DIR/sorvo.js and sorvo.wasm (the link's output) and SITE_DIR/index.html (the page)
// and writes, in SITE_DIR:
//   content/<package>.<hash>.pack   the files of one package, one after another; its pictures
//                                   with a palette (pngquant, optipng), at most half the bytes
//   sorvo.<hash>.js, sorvo.<hash>.wasm
//   content/<dir>/<name>.<hash>.<ext>  each --later file REF (<dir>/<name>.<ext>), fetched by the
//                                   game after its first frame (a WAV becomes mono at half its
//                                   rate: the music, in the background, at a quarter of the bytes)
//   index.html                      the page, with what it fetches for which scene, and in the
//                                   background after the first frame, written into it (so that
//                                   the downloads start without another round trip)
//   sw.js                           the offline worker, with this build's list of files
//   NAME.br, NAME.gz                each text and program download compressed at the best level,
//                                   for the server to send as they are
// With --cache DIR, each smaller picture is kept in DIR under a hash of the picture and of how it
// was made, so that packing again after a build that changed no picture takes no time for them.
// A file goes with the first scene of the build list when that scene needs it, when no scene
// names it (the code may load it) or when it is a JSON file (small, and read by every scene);
// otherwise into the package of exactly the scenes that need it. Sounds the first scene would
// take go in the "sounds" package instead, which the page fetches after the first frame (the
// first picture does not wait for them, the game plays on without a sound until it is here) and
// which every other scene waits for.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const later = [];
const positional = [];
let cacheDir = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--later") later.push(args[++i]);
  else if (args[i] === "--cache") cacheDir = args[++i];
  else positional.push(args[i]);
}
const [contentDir, siteDir] = positional;
if (!contentDir || !siteDir) {
  console.error("usage: node app/web/pack_content.mjs CONTENT_DIR SITE_DIR [--later REF]... [--cache DIR]");
  process.exit(2);
}

const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const fail = (message) => {
  console.error("pack_content: " + message);
  process.exit(1);
};

// Every baked file, by its content reference ("atlases/ui_0.png").
const all = [];
(function walk(dir) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (!name.startsWith(".")) all.push(relative(contentDir, path).split(sep).join("/"));
  }
})(contentDir);
const present = new Set(all);
for (const ref of later) if (!present.has(ref)) fail(`--later ${ref}: no such file in ${contentDir}`);

const readJson = (ref) => {
  try {
    return JSON.parse(readFileSync(join(contentDir, ref), "utf8"));
  } catch (e) {
    fail(`${ref}: ${e.message}`);
  }
};
const sprites = readJson("sprites.json").sprites || {};

// The files a content file needs: strings naming a file, a file without its ".json", or a
// sprite (its atlas); a machine's symbols are drawn by symbol_NAME and symbol_NAME_light unless
// they name other sprites.
function needs(ref, into) {
  if (into.has(ref)) return;
  into.add(ref);
  if (!ref.endsWith(".json")) return;
  const name = (text) => {
    if (present.has(text)) needs(text, into);
    else if (present.has(text + ".json")) needs(text + ".json", into);
    if (sprites[text]) needs(sprites[text].texture, into);
  };
  (function visit(value, key) {
    if (typeof value === "string") {
      name(value);
      if (key === "symbolName") {
        name("symbol_" + value);
        name("symbol_" + value + "_light");
      }
    } else if (Array.isArray(value)) {
      value.forEach((v) => visit(v, key === "symbols" ? "symbol" : undefined));
    } else if (value && typeof value === "object") {
      for (const [k, v] of Object.entries(value)) visit(v, key === "symbol" && k === "name" ? "symbolName" : k);
    }
  })(readJson(ref));
  // A font's glyph atlas is named by its metrics file.
  const atlas = ref.replace(/\.json$/, ".png");
  if (ref.startsWith("fonts/") && present.has(atlas)) into.add(atlas);
}

const scenes = readJson("build.json").scenes || [];
if (!scenes.length) fail("build.json lists no scene");
const sceneNeeds = scenes.map((s) => {
  const set = new Set();
  needs(s.file, set);
  return set;
});

// Package name per file: "base" for the first scene's, else the scenes that need it.
const packageOf = new Map();
const BACKGROUND = "sounds";
// What the content build leaves beside the baked files.
const notContent = (ref) => ref === "cmake_install.cmake" || ref.startsWith("CMakeFiles/");
for (const ref of all) {
  if (later.includes(ref) || notContent(ref)) continue;
  const users = scenes.filter((_, i) => sceneNeeds[i].has(ref)).map((s) => s.name);
  const base = ref.endsWith(".json") || users.length === 0 || users.includes(scenes[0].name);
  packageOf.set(ref, !base ? users.map((n) => n.toLowerCase()).join("+") : ref.endsWith(".wav") ? BACKGROUND : "base");
}

for (const entry of readdirSync(join(siteDir))) {
  if (/^sorvo\.[0-9a-f]{12}\.(js|wasm)(\.br|\.gz)?$/.test(entry)) rmSync(join(siteDir, entry));
}
rmSync(join(siteDir, "content"), { recursive: true, force: true });
rmSync(join(siteDir, "packages.json"), { force: true });  // an older build's list
mkdirSync(join(siteDir, "content"), { recursive: true });

// A picture as small as it goes: a palette of at most 256 colours (pngquant), then stored again
// at optipng's best filters; the smallest of the three is kept. The art is dithered a little
// (full dithering costs half again the bytes for noise a phone does not show); a distance-field
// glyph atlas (white, its alpha the distance to the outline) keeps 64 levels undithered, a
// quarter of a texel of the outline's place, below what its smoothed edge shows.
const tool = (name, args, input) => {
  try {
    return execFileSync(name, args, { input, maxBuffer: 64 << 20, stdio: ["pipe", "pipe", "pipe"] });
  } catch (e) {
    if (e.code === "ENOENT") fail(`${name} not found (scripts/setup.sh --web installs it)`);
    if (name === "pngquant" && e.status === 99) return input;  // no palette of the quality asked for
    fail(`${name} cannot read its picture: ${String(e.stderr || e.message).trim()}`);
  }
};
const smallest = (...all) => all.reduce((a, b) => (b.length < a.length ? b : a));
const kOptipng = ["-quiet", "-o2"];
function smallerPng(ref) {
  const original = readFileSync(join(contentDir, ref));
  const quantise = ref.startsWith("fonts/") ? ["64", "--nofs", "--speed", "3", "--strip", "-"]
                                             : ["--speed", "3", "--strip", "--floyd=0.3", "-"];
  const kept = cacheDir &&
      join(cacheDir, createHash("sha256").update(JSON.stringify([quantise, kOptipng])).update(original).digest("hex") + ".png");
  if (kept && existsSync(kept)) return readFileSync(kept);
  const palette = tool("pngquant", quantise, original);
  // optipng reads and writes files only.
  const from = join(scratch, "in.png"), to = join(scratch, "out.png");
  writeFileSync(from, palette);
  rmSync(to, { force: true });
  tool("optipng", [...kOptipng, "-out", to, from]);
  const small = smallest(original, palette, readFileSync(to));
  if (kept) {
    mkdirSync(cacheDir, { recursive: true });
    writeFileSync(kept + ".part", small);
    renameSync(kept + ".part", kept);  // whole or not at all, should the build be stopped
  }
  return small;
}
const scratch = mkdtempSync(join(tmpdir(), "sorvo-pack-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

const packages = {};
for (const name of [...new Set(packageOf.values())].sort()) {
  const refs = all.filter((r) => packageOf.get(r) === name);
  const parts = [];
  const files = [];
  let offset = 0;
  for (const ref of refs) {
    const bytes = ref.endsWith(".png") ? smallerPng(ref) : readFileSync(join(contentDir, ref));
    files.push(["/content/" + ref, offset, bytes.length]);
    parts.push(bytes);
    offset += bytes.length;
  }
  const data = Buffer.concat(parts);
  const url = `content/${name}.${hash(data)}.pack`;
  writeFileSync(join(siteDir, url), data);
  packages[name] = { url, bytes: data.length, files };
}

// Mono at half the rate, for 16-bit PCM WAV: what a phone's speaker plays of the music anyway.
function smallerWav(bytes) {
  const riff = bytes.toString("ascii", 0, 4), wave = bytes.toString("ascii", 8, 12);
  if (riff !== "RIFF" || wave !== "WAVE") return bytes;
  let fmt = null, data = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString("ascii", at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === "fmt ") fmt = at + 8;
    if (id === "data") data = { at: at + 8, size: Math.min(size, bytes.length - at - 8) };
    at += 8 + size + (size & 1);
  }
  if (fmt === null || !data) return bytes;
  const format = bytes.readUInt16LE(fmt), channels = bytes.readUInt16LE(fmt + 2);
  const rate = bytes.readUInt32LE(fmt + 4), bits = bytes.readUInt16LE(fmt + 14);
  if (format !== 1 || bits !== 16 || rate < 32000) return bytes;
  const frames = Math.floor(data.size / (2 * channels));
  const outFrames = Math.floor(frames / 2);
  const out = Buffer.alloc(44 + outFrames * 2);
  for (let i = 0; i < outFrames; ++i) {
    let sum = 0;
    for (let f = 2 * i; f < 2 * i + 2; ++f)
      for (let c = 0; c < channels; ++c) sum += bytes.readInt16LE(data.at + (f * channels + c) * 2);
    out.writeInt16LE(Math.max(-32768, Math.min(32767, Math.round(sum / (2 * channels)))), 44 + i * 2);
  }
  out.write("RIFF", 0, "ascii");
  out.writeUInt32LE(36 + outFrames * 2, 4);
  out.write("WAVEfmt ", 8, "ascii");
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);
  out.writeUInt16LE(1, 22);
  out.writeUInt32LE(rate / 2, 24);
  out.writeUInt32LE(rate, 28);  // bytes per second: half the rate times two bytes
  out.writeUInt16LE(2, 32);
  out.writeUInt16LE(16, 34);
  out.write("data", 36, "ascii");
  out.writeUInt32LE(outFrames * 2, 40);
  return out;
}
// Content reference -> URL, named after its content like every other download.
const laterUrls = {};
for (const ref of later) {
  let bytes = readFileSync(join(contentDir, ref));
  if (ref.endsWith(".wav")) bytes = smallerWav(bytes);
  const url = "content/" + ref.replace(/(\.[^./]+)?$/, (ext) => `.${hash(bytes)}${ext}`);
  mkdirSync(dirname(join(siteDir, url)), { recursive: true });
  writeFileSync(join(siteDir, url), bytes);
  laterUrls[ref] = url;
}

// A favicon.ico holding the 32-pixel PNG, as ICO files may.
if (existsSync(join(siteDir, "icon-32.png"))) {
  const png = readFileSync(join(siteDir, "icon-32.png"));
  const head = Buffer.alloc(22);
  head.writeUInt16LE(1, 2);  // an icon
  head.writeUInt16LE(1, 4);  // one image
  head[6] = 32;
  head[7] = 32;
  head.writeUInt16LE(1, 10);  // colour planes
  head.writeUInt16LE(32, 12);  // bits per pixel
  head.writeUInt32LE(png.length, 14);
  head.writeUInt32LE(22, 18);
  writeFileSync(join(siteDir, "favicon.ico"), Buffer.concat([head, png]));
}

const program = {};
for (const ext of ["js", "wasm"]) {
  const bytes = readFileSync(join(siteDir, "sorvo." + ext));
  if (ext === "wasm") program.wasmBytes = bytes.length;
  program[ext] = `sorvo.${hash(bytes)}.${ext}`;
  copyFileSync(join(siteDir, "sorvo." + ext), join(siteDir, program[ext]));
}

const sceneList = {};
scenes.forEach((s, i) => {
  const names = new Set(["base"]);
  for (const ref of sceneNeeds[i]) if (packageOf.has(ref)) names.add(packageOf.get(ref));
  // Sounds no scene names may be loaded by the code of any.
  if (i > 0 && packages[BACKGROUND]) names.add(BACKGROUND);
  if (i === 0) names.delete(BACKGROUND);
  sceneList[s.name] = [...names].sort((a, b) => (a === "base" ? -1 : b === "base" ? 1 : a.localeCompare(b)));
});

const background = packages[BACKGROUND] ? [BACKGROUND] : [];
const manifest = { program, packages, scenes: sceneList, firstScene: scenes[0].name, background, later: laterUrls };
const build = hash(JSON.stringify(manifest));

// The page, with this build's manifest in its place (again on a page packed before).
const page = readFileSync(join(siteDir, "index.html"), "utf8");
const slot = /(<script id="packages" type="application\/json">)[^]*?(<\/script>)/;
if (!slot.test(page)) fail(`${join(siteDir, "index.html")}: no <script id="packages" type="application/json"> to write the packages into`);
// "<" escaped, so that no text of the manifest can end the script element.
const manifestText = JSON.stringify({ build, ...manifest }).replace(/</g, "\\u003c");
writeFileSync(join(siteDir, "index.html"), page.replace(slot, (_, open, close) => open + manifestText + close));

// The worker keeps exactly this build's files; its text changes with the build, which is how the
// browser learns of a new one.
const here = dirname(fileURLToPath(import.meta.url));
const files = ["./", "manifest.webmanifest", "favicon.ico", "logo.svg", "icon-192.png", "icon-512.png",
               program.js, program.wasm, ...Object.values(packages).map((p) => p.url), ...Object.values(laterUrls)]
  .filter((f) => f === "./" || existsSync(join(siteDir, f)));
const worker = readFileSync(join(here, "sw.js"), "utf8")
  .replace('"@BUILD@"', JSON.stringify(build))
  .replace('["@FILES@"]', JSON.stringify(files));
writeFileSync(join(siteDir, "sw.js"), worker);

// What a host sends compressed, compressed once here at the best level. Pictures and sounds
// gain little and are left out, and so is a package that would not shrink by a tenth.
for (const f of ["index.html", "sw.js", "manifest.webmanifest", "logo.svg", program.js, program.wasm,
                 ...Object.values(packages).map((p) => p.url)]) {
  const path = join(siteDir, f);
  if (!existsSync(path)) continue;
  const bytes = readFileSync(path);
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                   [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  for (const old of [path + ".br", path + ".gz"]) rmSync(old, { force: true });
  if (br.length > 0.9 * bytes.length) continue;
  writeFileSync(path + ".br", br);
  writeFileSync(path + ".gz", gzipSync(bytes, { level: 9 }));
}

const sizes = Object.entries(packages).map(([n, p]) => `${n} ${(p.bytes / 1e3).toFixed(0)} kB`).join(", ");
console.log(`pack_content: build ${build}: ${sizes}`);
