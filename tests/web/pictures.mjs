// Pictures: the native game's, from its replay tool, read from BMP files,
// and the comparison of two pictures pixel by pixel.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const WIDTH = 320;
export const HEIGHT = 240;

export function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through tests/web/run.sh`);
  return value;
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// A BMP file (24 or 32 bits a pixel, as the replay tool writes them) as
// width, height and RGBA bytes.
export function readBmp(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString('latin1', 0, 2) !== 'BM') throw new Error(`${file} is not a BMP file`);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const storedHeight = bytes.readInt32LE(22);
  const bytesPerPixel = bytes.readUInt16LE(28) / 8;
  if (bytesPerPixel !== 3 && bytesPerPixel !== 4) throw new Error(`${file}: not a 24- or 32-bit BMP`);
  const height = Math.abs(storedHeight);
  const stride = Math.ceil((width * bytesPerPixel) / 4) * 4;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const row = storedHeight > 0 ? height - 1 - y : y;
    for (let x = 0; x < width; x++) {
      const from = offset + row * stride + x * bytesPerPixel;
      const to = (y * width + x) * 4;
      rgba[to] = bytes[from + 2];
      rgba[to + 1] = bytes[from + 1];
      rgba[to + 2] = bytes[from];
      rgba[to + 3] = 255;
    }
  }
  return { width, height, rgba };
}

// Runs the native game's replay tool on a script of timed key presses and
// pictures, in a folder of its own holding the run folder's font and sounds;
// returns the folder.
export function replay(script) {
  const replayTool = requireEnv('SPARKWIRE_REPLAY');
  const runDir = requireEnv('SPARKWIRE_RUN_DIR');
  const dir = tempDir('sparkwire-replay-');
  fs.symlinkSync(path.join(runDir, 'font.ttf'), path.join(dir, 'font.ttf'));
  fs.symlinkSync(path.join(runDir, 'sounds'), path.join(dir, 'sounds'));
  fs.writeFileSync(path.join(dir, 'script'), script);
  const run = spawnSync(replayTool, ['script'], {
    cwd: dir,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    encoding: 'utf8',
  });
  if (run.status !== 0) throw new Error(`${replayTool} failed (${run.status}): ${run.stderr}`);
  return dir;
}

export function rect(x, y, w, h) { return { x, y, w, h }; }

function inside(r, x, y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Pixels of `region` (the whole picture by default) whose colour differs
// between two pictures, leaving out those in any of `excluded`.
export function differingPixels(a, b, { region = rect(0, 0, WIDTH, HEIGHT), excluded = [] } = {}) {
  const found = [];
  for (let y = region.y; y < region.y + region.h; y++) {
    for (let x = region.x; x < region.x + region.w; x++) {
      if (excluded.some((r) => inside(r, x, y))) continue;
      const i = (y * WIDTH + x) * 4;
      if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) {
        found.push({ x, y, got: Array.from(a.rgba.slice(i, i + 3)), want: Array.from(b.rgba.slice(i, i + 3)) });
      }
    }
  }
  return found;
}


// Writes a picture as a PNG file, for a person to look at when a test fails.
export function writePng(picture, file) {
  const { width, height, rgba } = picture;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const from = (y * width + x) * 4;
      raw.set([rgba[from], rgba[from + 1], rgba[from + 2]], y * (width * 3 + 1) + 1 + x * 3);
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}
