// SPDX-License-Identifier: GPL-3.0-or-later
// The reference client beside the sync probe: PouchDB (node, leveldb, its
// defaults) replicating on the same server and machine.
//   node pouch_reference.js push URL DATABASE NOTES PHOTO_FILE   (a store like the probe's, sent)
//   node pouch_reference.js pull URL DATABASE                    (a database taken into a fresh store)
// Prints "<mode> <documents> <ms>".
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');

// The server's own node_modules hold PouchDB's parts (the lock file pins them).
const modules = path.join(__dirname, '..', '..', 'tests', 'couchdb', 'node_modules');
const need = (name) => require(path.join(modules, name));
const PouchDB = need('pouchdb-core')
  .plugin(need('pouchdb-adapter-leveldb'))
  .plugin(need('pouchdb-adapter-http'))
  .plugin(need('pouchdb-replication'));

async function main() {
  const [mode, url, database, notes, photoFile] = process.argv.slice(2);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pouch-reference-'));
  const local = new PouchDB(path.join(folder, 'db'), { adapter: 'leveldb' });
  const remote = new PouchDB(url.replace(/\/$/, '') + '/' + database, { adapter: 'http' });
  try {
    if (mode === 'push') {
      const count = Number(notes);
      const photo = fs.readFileSync(photoFile).toString('base64');
      const start = 1700000000;
      // Written untimed, in batches, as the probe's store is.
      for (let first = 0; first < count; first += 1000) {
        const docs = [];
        for (let i = first; i < Math.min(count, first + 1000); ++i) {
          const doc = {
            _id: 'reference-' + String(i).padStart(8, '0'),
            type: 'note',
            content: `Note ${i}: the garden needs water, and the basil wants sun.`,
            created_at: start + i * 60,
            stack: null,
            reply_to: null,
            attachment: null,
          };
          if (i % 100 === 0) {
            doc.attachment = { type: 'image', name: `img_${i}.jpg` };
            doc._attachments = { [`img_${i}.jpg`]: { content_type: 'image/jpeg', data: photo } };
          }
          docs.push(doc);
        }
        await local.bulkDocs(docs);
      }
      const clock = process.hrtime.bigint();
      const result = await local.replicate.to(remote);
      const ms = Number(process.hrtime.bigint() - clock) / 1e6;
      console.log(`push ${result.docs_written} ${ms.toFixed(0)}`);
    } else {
      const clock = process.hrtime.bigint();
      const result = await local.replicate.from(remote);
      const ms = Number(process.hrtime.bigint() - clock) / 1e6;
      console.log(`pull ${result.docs_written} ${ms.toFixed(0)}`);
    }
  } finally {
    await local.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
