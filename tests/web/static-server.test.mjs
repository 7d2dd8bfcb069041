// The test server of the web build (scripts/web/static-server.mjs) while a rebuild replaces its files:
// every answer is one version of a file whole, with the length it says, or "not found" while no file
// is there; the server itself goes on.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {request} from 'node:http';
import {mkdtemp, readFile, rm, writeFile, rename, unlink} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {gunzipSync} from 'node:zlib';

import {startStaticServer} from '../../scripts/web/static-server.mjs';

// The answer to one GET of `url`: its status, the length it announced and the bytes that came, or
// how it failed.
function get(url, gzip) {
  return new Promise((resolve) => {
    const req = request(url, {headers: gzip ? {'Accept-Encoding': 'gzip'} : {}}, (res) => {
      const parts = [];
      res.on('data', (part) => parts.push(part));
      res.on('end', () => resolve({
        status: res.statusCode,
        length: Number(res.headers['content-length']),
        packed: res.headers['content-encoding'] === 'gzip',
        body: Buffer.concat(parts),
      }));
      res.on('error', (e) => resolve({failed: e.code || String(e)}));
    });
    // A length announced and not sent leaves the answer waiting for ever.
    req.setTimeout(5000, () => req.destroy(new Error('no whole answer in 5 s')));
    req.on('error', (e) => resolve({failed: e.code || e.message}));
    req.end();
  });
}

test('a file replaced while it is asked for is served whole, one version at a time', {timeout: 120000}, async (t) => {
  const root = await mkdtemp(path.join(os.tmpdir(), 'catnap-static-'));
  // Two versions of very different lengths, each of one byte value throughout.
  const versions = [Buffer.alloc(3 << 20, 1), Buffer.alloc(1000, 2)];
  const file = path.join(root, 'catnap.data');
  await writeFile(file, versions[0]);
  try {
    for (const compress of [false, true]) {
      await t.test(compress ? 'gzip-packed' : 'as it is', async () => {
        const server = await startStaticServer({root, compress});
        // As a rebuild does: each version written beside and moved into place, and now and then the
        // file gone for a moment.
        let replacing = true;
        const rebuild = (async () => {
          for (let i = 0; replacing; i++) {
            await writeFile(file + '.new', versions[i % 2]);
            await rename(file + '.new', file);
            if (i % 3 === 0) {
              await unlink(file);
              await new Promise((r) => setImmediate(r));
              await writeFile(file + '.new', versions[(i + 1) % 2]);
              await rename(file + '.new', file);
            }
          }
        })();
        const wrong = [];
        let whole = 0;
        try {
          for (let i = 0; i < 300; i++) {
            const answer = await get(server.url + 'catnap.data', compress);
            if (answer.failed) {
              wrong.push(answer.failed);
              continue;
            }
            if (answer.status === 404)
              continue;  // between a removal and the next version
            const bytes = answer.packed ? gunzipSync(answer.body) : answer.body;
            if (answer.status !== 200 || answer.length !== answer.body.length ||
                !versions.some((v) => v.equals(bytes)))
              wrong.push(`${answer.status}: ${answer.body.length} bytes for a length of ${answer.length}`);
            else
              whole++;
          }
          replacing = false;
          await rebuild;
          // Once the rebuild is over, the file as it now is (no version kept from before).
          const last = await get(server.url + 'catnap.data', compress);
          assert.equal(last.status, 200);
          assert.ok((last.packed ? gunzipSync(last.body) : last.body).equals(await readFile(file)),
                    'the last answer is the file as it stands');
        } finally {
          replacing = false;
          await rebuild;
          await server.close();
        }
        assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} of 300 answers were not one version whole`);
        assert.ok(whole > 100, `most answers brought the file (${whole} of 300)`);
      });
    }
  } finally {
    await rm(root, {recursive: true, force: true});
  }
});
