// A minimal WebSocket client (RFC 6455: text frames, fragments, ping, close) for talking to
// chromium's DevTools endpoint on nodes that have no WebSocket of their own (Debian's node 18).
import { request } from "node:http";
import { randomBytes } from "node:crypto";

export function openWebSocket(url) {
  const u = new URL(url);
  return new Promise((ok, fail) => {
    const req = request({
      host: u.hostname, port: u.port, path: u.pathname + u.search,
      headers: { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
                 "Sec-WebSocket-Key": randomBytes(16).toString("base64") },
    });
    req.once("error", fail);
    req.once("response", (res) => fail(new Error(`${url}: no upgrade (HTTP ${res.statusCode})`)));
    req.once("upgrade", (res, socket, head) => ok(new Socket(socket, head)));
    req.end();
  });
}

class Socket {
  constructor(socket, head) {
    this.socket = socket;
    this.buffer = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
    this.fragments = [];
    this.onmessage = null;
    socket.setNoDelay(true);
    socket.on("data", (chunk) => {
      this.buffer = Buffer.concat([this.buffer, chunk]);
      this.parse();
    });
    socket.on("error", () => {});
  }

  send(text) {
    this.frame(0x1, Buffer.from(text, "utf8"));
  }

  close() {
    try {
      this.frame(0x8, Buffer.alloc(0));
    } catch {}
    this.socket.end();
  }

  // Client frames are always masked.
  frame(opcode, payload) {
    const n = payload.length;
    const header = n < 126 ? Buffer.alloc(2) : n < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
    header[0] = 0x80 | opcode;
    if (n < 126) {
      header[1] = 0x80 | n;
    } else if (n < 65536) {
      header[1] = 0x80 | 126;
      header.writeUInt16BE(n, 2);
    } else {
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(n), 2);
    }
    const mask = randomBytes(4);
    const body = Buffer.alloc(n);
    for (let i = 0; i < n; ++i) body[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, body]));
  }

  parse() {
    for (;;) {
      const b = this.buffer;
      if (b.length < 2) return;
      let n = b[1] & 0x7f, at = 2;
      if (n === 126) {
        if (b.length < 4) return;
        n = b.readUInt16BE(2);
        at = 4;
      } else if (n === 127) {
        if (b.length < 10) return;
        n = Number(b.readBigUInt64BE(2));
        at = 10;
      }
      const masked = (b[1] & 0x80) !== 0;
      const maskAt = at;
      if (masked) at += 4;
      if (b.length < at + n) return;
      let payload = b.subarray(at, at + n);
      if (masked) payload = Buffer.from(payload.map((v, i) => v ^ b[maskAt + (i & 3)]));
      this.buffer = b.subarray(at + n);
      const fin = (b[0] & 0x80) !== 0, opcode = b[0] & 0x0f;
      if (opcode === 0x9) this.frame(0xa, payload);
      else if (opcode === 0x8) this.socket.end();
      else if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (fin) {
          const text = Buffer.concat(this.fragments).toString("utf8");
          this.fragments = [];
          if (this.onmessage) this.onmessage({ data: text });
        }
      }
    }
  }
}
