// A small static file server for the web build, on the loopback address only. Used by scripts/serve-web
// for a person to open the game, and by the browser tests and benchmark, which can also make chosen
// files fail (to check what the page shows when a download fails).
import {createServer} from 'node:http';
import {open} from 'node:fs/promises';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};

// What a host compresses: everything but the images, which are compressed already.
const COMPRESSED_ALREADY = new Set(['.png']);

/**
 * Serves `root` on 127.0.0.1. Options: port (0 picks a free one), failing (a Set of file names, such as
 * 'catnap.data', answered with 404), flaky (a Map from a file name to how many of its next requests
 * are answered with 503, as a dropped connection would leave them), compress (send files gzip -9 to
 * a browser that takes gzip, as most hosts do). Resolves to {server, url, close(), failing, flaky,
 * asked, served}: asked lists the paths asked for in order ('' for the page), served counts the whole
 * files sent by path.
 */
export async function startStaticServer({root, port = 0, failing = new Set(), flaky = new Map(),
                                         compress = false}) {
  const base = path.resolve(root);
  const asked = [];
  const served = new Map();
  // Each file is compressed once per version (its tag).
  const packed = new Map();
  const gzipOf = async (file, tag, handle) => {
    const kept = packed.get(file);
    if (kept && kept.tag === tag)
      return kept.bytes;
    const bytes = gzipSync(await handle.readFile(), {level: 9});
    packed.set(file, {tag, bytes});
    return bytes;
  };
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end('bad path');
      return;
    }
    const wanted = name.replace(/^\//, '');
    asked.push(wanted);
    if (name.endsWith('/'))
      name += 'index.html';
    // Only files inside the served folder: a path that climbs out of it is not found.
    const file = path.resolve(base, '.' + path.posix.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404).end('not found');
      return;
    }
    if (failing.has(path.basename(file))) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const drops = flaky.get(path.basename(file)) || 0;
    if (drops > 0) {
      flaky.set(path.basename(file), drops - 1);
      res.writeHead(503, {'Content-Type': 'text/plain'}).end('unavailable');
      return;
    }
    // The tag, the length and the bytes all come from one opened file: a rebuild that replaces the
    // file meanwhile cannot pair one version's tag or length with another's bytes (a length that
    // was not sent broke the connection, and a file gone between the two crashed the server).
    let handle;
    try {
      handle = await open(file, 'r');
      const info = await handle.stat();
      if (!info.isFile())
        throw new Error('not a file');
      // As real static hosts do: a tag for the file's version, and "not modified" when the browser
      // already holds that version (the service worker's copy of a first visit's files is made so).
      const version = `${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}`;
      const gzip = compress && !COMPRESSED_ALREADY.has(path.extname(file)) &&
                   /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      // The compressed form is another version of the file, with a tag of its own.
      const tag = gzip ? `"${version}-gzip"` : `"${version}"`;
      const headers = {
        // The browser asks every time whether its copy is still this build's.
        'Cache-Control': 'no-cache',
        'ETag': tag,
        ...(compress ? {'Vary': 'Accept-Encoding'} : {}),
      };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = gzip ? await gzipOf(file, tag, handle) : await handle.readFile();
      res.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        ...(gzip ? {'Content-Encoding': 'gzip'} : {}),
      });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      served.set(wanted, (served.get(wanted) || 0) + 1);
      res.end(body);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
    } finally {
      await handle?.close().catch(() => {});
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    server,
    url,
    failing,
    flaky,
    asked,
    served,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

// node scripts/web/static-server.mjs DIR [PORT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: static-server.mjs DIR [PORT]');
    process.exit(2);
  }
  const {url} = await startStaticServer({root, port: Number(port || 8080)});
  console.log(`Serving ${root} at ${url} (Ctrl+C stops)`);
}
