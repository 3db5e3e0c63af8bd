// The one script over the download module (web/Bulk.cpp: the C library's
// functions, karvelune.h), the same in Node.js, in browsers and in the web
// page's download worker. The options are the library's settings, each
// under its name in camelCase (min_letters is minLetters), read from its
// table (settings.js, written from karvelune_setting_next when the module is
// built); they are set by name into a karvelune_config, whose refusals are
// told in JavaScript's words. Names are drawn and written a batch at a time
// into the module's memory, in karvelune-names' formats (list for strings,
// jsonl for records), by karvelune_write, then decoded at once: one decode
// per batch, split at once for a list, cut a name at a time as a stream
// gives them.

// A size_t in WebAssembly (wasm32), and a karvelune_name (three of them);
// the formats of karvelune_format_id the package reads; the codes of
// karvelune_code that say a value is wrong.
const SIZE_T = 4;
const NAME_BYTES = 3 * SIZE_T;
const FORMAT_LIST = 1;
const FORMAT_CSV = 2;
const FORMAT_JSONL = 3;
const E_RANGE = 3;
const E_CONFLICT = 4;
const E_MEMORY = 8;
// karvelune_setting.flags: no value until one is set; a word count of a
// group; a flag that adds a field to each record.
const SETTING_OPTIONAL = 1;
const SETTING_WORDS = 2;
const SETTING_FIELD = 8;

// The most items a JavaScript array holds.
const ARRAY_MOST = 2 ** 32 - 1;

// The bytes of text of a batch of names. The text of a batch stays below
// the size V8 puts in its large-object space, whose fresh pages cost more to
// fill than the names themselves.
const BATCH_BYTES = 60 * 1024;
// A stream's batches are smaller: a batch lives while its names are read,
// and one that outlives two of V8's young-generation collections is moved
// to the old generation, where it stays as garbage until a full collection,
// so that the process would grow by megabytes. Read one by one, the names
// of 32 kB (some 900 names, fewer records) last well under one collection's
// worth of allocation, and each batch's own cost is spread over that many.
const STREAM_BYTES = 32 * 1024;
// names() lets other work run (timers, I/O, the page) whenever it has drawn
// for this long, and a stream's batch ends after it: a batch is bounded by
// its time too, for names so rare that a few kilobytes of them take seconds.
const SLICE_MS = 25;
// Within a batch, karvelune_write is called for a few names at first, then
// for twice as many bytes each time one call takes less than STEP_MS, and
// half as many when it takes more: the clock is read between two calls.
const FIRST_STEP = 64;
const STEP_MS = 2;
// The unfinished streams that hold their state in the module at once. One
// more frees the state of the one read least recently, which draws its
// names again up to where it was when it is read next: a program that drops
// streams unfinished never runs the module out of memory, garbage collected
// or not.
const LIVE_STREAMS = 1024;
// What a listed name takes of the JavaScript heap, about, as names() makes
// it: a string (its text, its object, its place in the list) or a record.
const LISTED_BYTES = { name: 76, record: 120, french: 180 };
// Where the heap's room is unknown (browsers but Chromium), a list is
// thought to have this much.
const UNKNOWN_HEAP_ROOM = 2 ** 30;

const decoder = new TextDecoder();
const encoder = new TextEncoder();

// A WebAssembly module of one function that makes a 128-bit vector
// (i8x16.splat): valid where the engine has WebAssembly's vectors.
const VECTOR_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0,
    253, 15, 11];

// The package's WebAssembly for this engine: the module built with
// WebAssembly's vectors where it has them (which draws faster), the
// baseline one otherwise. Both make the same names.
export const moduleFile = () =>
    (WebAssembly.validate(new Uint8Array(VECTOR_PROBE)) ? "karvelune-vectors.wasm" : "karvelune.wasm");

// A setting's name in JavaScript: min_letters is minLetters.
export const camelCase = (name) => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());

// The table of settings as the module lists it (kv_settings: a line each,
// tab-separated), as settings.js holds it: decimal texts for the 64-bit
// values.
export function tableOf(m) {
    const types = ["int", "uint", "bool"]; // karvelune_type
    const at = m._kv_settings();
    if (at === 0) throw new Error("out of memory");
    return text(m, at).split("\n").filter(Boolean).map((line) => {
        const [name, type, flags, least, most, fallback, description] = line.split("\t");
        const kind = (bit) => (Number(flags) & bit) !== 0;
        const optional = kind(SETTING_OPTIONAL);
        return { name, key: camelCase(name), type: types[type], optional, words: kind(SETTING_WORDS),
            field: kind(SETTING_FIELD), least, most, fallback: optional ? null : fallback, description };
    });
}

// The rows of settings.js, their values as BigInts, found by key.
function rowsOf(table) {
    const rows = table.map((row) => ({
        ...row, least: BigInt(row.least), most: BigInt(row.most),
        fallback: row.fallback === null ? null : BigInt(row.fallback),
    }));
    const byKey = new Map(rows.map((row) => [row.key, row]));
    const byName = new Map(rows.map((row) => [row.name, row]));
    // The options the package's own words name: how many names a list
    // has, and the seed it tells.
    for (const key of ["count", "seed"])
        if (!byKey.has(key)) throw new Error(`karvelune: the module has no setting ${key}`);
    return { list: rows, byKey, byName };
}

function text(m, at) {
    const heap = m.HEAPU8;
    const end = heap.indexOf(0, at);
    return decoder.decode(heap.subarray(at, end));
}

// A value as a message shows it.
function shown(value) {
    if (typeof value === "string") return JSON.stringify(value);
    if (typeof value === "bigint") return `${value}n`;
    if (value === null || typeof value !== "object") return String(value);
    if (Array.isArray(value)) return "an array";
    const type = Object.prototype.toString.call(value).slice(8, -1);
    return `${/^[AEIOU]/.test(type) ? "an" : "a"} ${type}`;
}

// The error of a module that ran short of memory.
function shortOfMemory() {
    return new Error("karvelune: the WebAssembly module's memory is short: free some, " +
        "or ask for fewer names at a time");
}

// A fault of a call into the module, as the package throws it: a C++
// exception that escaped the module (a WebAssembly.Exception, which says
// nothing) is memory that ran short.
function asThrown(fault) {
    return typeof WebAssembly.Exception === "function" && fault instanceof WebAssembly.Exception
        ? shortOfMemory() : fault;
}

function isPlainObject(value) {
    if (value === null || typeof value !== "object") return false;
    const prototype = Object.getPrototypeOf(value);
    return prototype === Object.prototype || prototype === null;
}

// An integer setting's value as a BigInt: a number that is a whole number,
// a BigInt or a decimal text. A group's word count takes any whole number,
// kept within its 64 bits (beyond them it is as large, or as small, as a
// count gets); the other settings take those of their range.
function integer(row, value) {
    let big;
    if (typeof value === "bigint") {
        big = value;
    } else if (typeof value === "number") {
        if (!Number.isInteger(value))
            throw new RangeError(`${row.key} must be a whole number, not ${value}`);
        // A number beyond the safe range lost its last digits: only a
        // BigInt holds it exactly. A group's count is as large either way.
        if (!Number.isSafeInteger(value) && !row.words)
            throw new RangeError(`${row.key}: ${value} is beyond Number.MAX_SAFE_INTEGER, where numbers ` +
                `are no longer exact: give it as a BigInt (${BigInt(value)}n)`);
        big = BigInt(value);
    } else if (typeof value === "string" && /^-?[0-9]+$/.test(value)) {
        big = BigInt(value);
    } else {
        throw new TypeError(`${row.key} must be a whole number (a number, a BigInt or a decimal text), ` +
            `not ${shown(value)}`);
    }
    if (row.words) return big < row.least ? row.least : big > row.most ? row.most : big;
    if (big < row.least || big > row.most)
        throw new RangeError(`${row.key} must be from ${row.least} to ${row.most}, not ${big}`);
    return big;
}

// The options checked and read: the value of each setting given (a BigInt,
// or null for an optional one left without), the count and the seed.
function read(rows, options, freshSeed) {
    if (options === undefined) options = {};
    if (!isPlainObject(options))
        throw new TypeError(`the options must be a plain object ({ count: 10 }), not ${shown(options)}`);
    const values = new Map();
    for (const key of Object.keys(options)) {
        const row = rows.byKey.get(key) ?? rows.byKey.get(camelCase(key));
        if (row === undefined || row.key !== key) {
            throw new TypeError(`no option ${key}` + (row ? `: it is ${row.key}` : "") +
                `; the options are ${rows.list.map((r) => r.key).join(", ")}`);
        }
        const value = options[key];
        if (value === undefined || (value === null && row.optional)) continue;
        if (row.type === "bool") {
            if (typeof value !== "boolean") throw new TypeError(`${key} must be true or false, not ${shown(value)}`);
            values.set(row, value ? 1n : 0n);
        } else {
            values.set(row, integer(row, value));
        }
    }
    const count = values.get(rows.byKey.get("count")) ?? rows.byKey.get("count").fallback;
    let seed = values.get(rows.byKey.get("seed"));
    if (seed === undefined) {
        seed = freshSeed();
        values.set(rows.byKey.get("seed"), seed);
    }
    // A flag that adds a field makes the names records.
    const records = rows.list.some((row) => row.field && values.get(row) === 1n);
    return { values, count, seed, records };
}

function allocate(m, bytes) {
    const at = m._malloc(bytes);
    if (at === 0) throw shortOfMemory();
    return at;
}

// The module's functions, with the C texts they take kept in its memory, and
// the buffer every batch is written into, decoded at once (a draw is never
// interrupted: one buffer serves every list and stream), with its needed
// size_t and a karvelune_name; `live` holds the streams whose state is in the
// module, the one read least recently first, and `last` the one read last.
function bind(m, rows) {
    const names = new Map();
    const cText = (name) => {
        let at = names.get(name);
        if (at === undefined) {
            const bytes = encoder.encode(name);
            at = allocate(m, bytes.length + 1);
            m.HEAPU8.set(bytes, at);
            m.HEAPU8[at + bytes.length] = 0;
            names.set(name, at);
        }
        return at;
    };
    const scratch = { buffer: allocate(m, BATCH_BYTES), capacity: BATCH_BYTES, needed: allocate(m, SIZE_T),
        name: allocate(m, NAME_BYTES) };
    // A live stream dropped unfinished frees its state once it is collected
    // (and one that is not, when it is the oldest of LIVE_STREAMS).
    const cleanup = typeof FinalizationRegistry === "function"
        ? new FinalizationRegistry(({ bound, run }) => stop(bound, run)) : null;
    return { m, rows, cText, scratch, live: new Map(), last: null, cleanup };
}

// Why the config's last call failed, in JavaScript's words: the setting
// named as an option, a wrong value a RangeError, settings that give no
// names an Error. `setting` and `reason` keep the library's own parts.
function refusal(bound, config) {
    const { m, rows } = bound;
    const code = m._karvelune_config_code(config);
    if (code === E_MEMORY) return shortOfMemory();
    const setting = text(m, m._karvelune_config_error_setting(config));
    const reason = text(m, m._karvelune_config_error_reason(config));
    const option = (name) => rows.byName.get(name)?.key ?? name;
    const message = setting !== "" ? `${option(setting)}: ${reason}`
        : reason.replace(/\b[a-z]+(?:_[a-z]+)+\b/g, option);
    const error = code === E_RANGE || code === E_CONFLICT ? new RangeError(message) : new Error(message);
    return Object.assign(error, { setting, reason });
}

// A config of these values; freed by the caller. `every` turns on every
// flag that adds a field to the records.
function configure(bound, values, every = false) {
    const { m, rows, cText } = bound;
    const config = m._karvelune_config_new();
    if (config === 0) throw shortOfMemory();
    try {
        const all = every ? new Map([...values, ...rows.list.filter((row) => row.field).map((row) => [row, 1n])])
            : values;
        for (const [row, value] of all) {
            const code = value < 0n ? m._karvelune_config_set_int(config, cText(row.name), value)
                : m._karvelune_config_set_uint(config, cText(row.name), value);
            if (code !== 0) throw refusal(bound, config);
        }
    } catch (fault) {
        m._karvelune_config_free(config);
        throw fault;
    }
    return config;
}

// A run of names: the values asked, in `format` as they ask, or, with no
// format, the names of names() and stream() (list for strings, jsonl with
// every field for records, `fields` those the values ask for). Its state in
// the module (its configs and its stream) is opened by `start`, freed by
// `stop`; `drawn` counts the names it has given.
function runOf(asked, format) {
    const every = format === undefined && asked.records;
    return { asked, every, format: format ?? (asked.records ? FORMAT_JSONL : FORMAT_LIST),
        fields: null, config: 0, written: 0, stream: 0, drawn: 0, step: FIRST_STEP, done: false };
}

// Opens the run's stream in the module, at its first name; throws the
// refusal.
function start(bound, run) {
    const { m } = bound;
    try {
        run.config = configure(bound, run.asked.values);
        if (run.every) {
            run.written = configure(bound, run.asked.values, true);
            run.fields ??= fieldsOf(bound, run.config);
        } else {
            run.written = run.config;
        }
        run.stream = m._karvelune_config_open(run.config);
        if (run.stream === 0) throw refusal(bound, run.config);
    } catch (fault) {
        stop(bound, run);
        throw asThrown(fault);
    }
}

// The fields of the records of a config, as its CSV header names them.
function fieldsOf(bound, config) {
    const { m, scratch } = bound;
    const length = m._karvelune_config_format_header(config, FORMAT_CSV, scratch.buffer, scratch.capacity);
    if (length < 0 || length >= scratch.capacity) throw new Error("karvelune: no header of the records' fields");
    return new Set(decoder.decode(m.HEAPU8.subarray(scratch.buffer, scratch.buffer + length)).trim().split(","));
}

// Frees the run's state in the module, if it has any.
function stop(bound, run) {
    const { m } = bound;
    if (bound.live.delete(run)) bound.cleanup?.unregister(run);
    if (bound.last === run) bound.last = null;
    if (run.config === 0) return;
    m._karvelune_close(run.stream);
    if (run.written !== run.config) m._karvelune_config_free(run.written);
    m._karvelune_config_free(run.config);
    run.config = run.written = run.stream = 0;
}

// A stream's run (of `owner`, the stream), its state in the module before
// a draw: opened again and drawn up to where it was if it was freed to make
// room for another, and made the one read last.
function resume(bound, run, owner) {
    const { m, live, scratch } = bound;
    if (bound.last === run) return;
    if (run.config === 0) {
        for (const [oldest] of live) {
            if (live.size < LIVE_STREAMS) break;
            stop(bound, oldest);
        }
        start(bound, run);
        for (let i = 0; i < run.drawn; ++i) {
            if (m._karvelune_next(run.stream, scratch.name) !== 1) throw streamFault(m, run);
        }
        bound.cleanup?.register(owner, { bound, run }, run);
    }
    live.delete(run);
    live.set(run, true);
    bound.last = run;
}

function streamFault(m, run) {
    const code = m._karvelune_error_code(run.stream);
    return code === E_MEMORY ? shortOfMemory() : new Error(text(m, m._karvelune_error(run.stream)));
}

// Makes the buffer `capacity` bytes, its first `used` bytes kept.
function grow(bound, used, capacity) {
    const { m, scratch } = bound;
    const buffer = allocate(m, capacity);
    m.HEAPU8.copyWithin(buffer, scratch.buffer, scratch.buffer + used);
    m._free(scratch.buffer);
    scratch.buffer = buffer;
    scratch.capacity = capacity;
}

// Writes records of the run after the `used` bytes of the buffer: as many
// whole ones as fit in its first `room` bytes, or, when not one fits, the
// next record alone, the buffer grown for it; with a `deadline`
// (performance.now()), no longer than until then, by steps of the run's
// size. Returns the bytes used; sets run.done once the stream has given all
// its names.
function fill(bound, run, used, room, deadline) {
    const { m, scratch } = bound;
    for (;;) {
        const space = Math.max(room - used, 0);
        const size = deadline === undefined ? space : Math.min(space, run.step);
        const before = deadline === undefined ? 0 : performance.now();
        const got = m._karvelune_write(run.stream, run.written, run.format, scratch.buffer + used, size,
            scratch.needed);
        if (got < 0) throw streamFault(m, run);
        if (got > 0) {
            used += got;
            if (deadline !== undefined) {
                const now = performance.now();
                if (now >= deadline) return used;
                run.step = now - before < STEP_MS ? Math.min(2 * run.step, BATCH_BYTES)
                    : Math.max(run.step >> 1, 1);
            }
            continue;
        }
        // The module's memory may have grown: a fresh view.
        const needed = new Uint32Array(m.HEAPU8.buffer, scratch.needed, 1)[0];
        if (needed === 0) {
            run.done = true;
            return used;
        }
        if (needed <= space) {
            run.step = needed; // a record longer than a step, that fits the room
            continue;
        }
        if (used > 0) return used;
        if (needed > scratch.capacity) grow(bound, 0, needed);
        room = needed;
    }
}

// The text of the buffer's first `bytes` bytes.
function decoded(bound, bytes) {
    const { m, scratch } = bound;
    return decoder.decode(m.HEAPU8.subarray(scratch.buffer, scratch.buffer + bytes));
}

// The next names of the run, about `room` bytes of them, drawn until
// `deadline` at the most (one at least, none at its end): strings, or
// {name, french, letters}. `bytes` is set to the bytes they took.
function draw(bound, run, room, deadline) {
    const used = fill(bound, run, 0, room, deadline);
    run.bytes = used;
    if (used === 0) return [];
    // Every record ends with a newline.
    const batch = decoded(bound, used - 1);
    const names = !run.asked.records ? batch.split("\n")
        : JSON.parse(`[${batch.replaceAll("\n", ",")}]`).map((record) => ({
            name: record.name,
            french: run.fields.has("french") ? record.french : null,
            letters: record.letters,
        }));
    return names;
}

// Lets other work run: a macrotask, not a microtask, so that timers and
// I/O come first.
const pause = typeof setImmediate === "function"
    ? () => new Promise((resolve) => setImmediate(resolve))
    : () => new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            channel.port1.close();
            resolve();
        };
        channel.port2.postMessage(null);
    });

// The functions over a loader of the module, the table of its settings
// (settings.js), a source of fresh seeds (a BigInt each) and, where the
// program can tell, the bytes its JavaScript heap still has room for:
// names() and stream() of the package, and write(), the download worker's.
export function api(load, table, freshSeed, heapRoom = () => UNKNOWN_HEAP_ROOM) {
    const rows = rowsOf(table);
    let loading;
    const module = () => (loading ??= Promise.resolve().then(load).then((m) => bind(m, rows)));

    // Refuses a list that the heap has no room for, before any is drawn.
    function refuseUnlistable(asked, run) {
        const each = !asked.records ? LISTED_BYTES.name
            : run.fields.has("french") ? LISTED_BYTES.french : LISTED_BYTES.record;
        const room = heapRoom();
        const needed = Number(asked.count) * each;
        if (needed > room) {
            const mib = (bytes) => `${Math.round(bytes / 2 ** 20).toLocaleString("en")} MiB`;
            throw new RangeError(`count: a list of ${asked.count} names takes about ${mib(needed)}, more than ` +
                `the ${mib(room)} the JavaScript heap has room for: read them one by one with stream()`);
        }
    }

    async function names(options) {
        const asked = read(rows, options, freshSeed);
        if (asked.count > ARRAY_MOST)
            throw new RangeError(`count: ${asked.count} names are more than an array holds (${ARRAY_MOST}): ` +
                "read them one by one with stream()");
        const bound = await module();
        const run = runOf(asked);
        try {
            // Settings that give no names are refused first, as stream() does.
            start(bound, run);
            refuseUnlistable(asked, run);
            const batches = [];
            for (;;) {
                const slice = performance.now() + SLICE_MS;
                let batch;
                while (performance.now() < slice && (batch = draw(bound, run, BATCH_BYTES, slice)).length > 0)
                    batches.push(batch);
                if (run.done) break;
                await pause();
            }
            const list = batches.length === 1 ? batches[0] : [].concat(...batches);
            Object.defineProperty(list, "seed", { value: asked.seed });
            return list;
        } catch (fault) {
            throw asThrown(fault);
        } finally {
            stop(bound, run);
        }
    }

    function stream(options) {
        const asked = read(rows, options, freshSeed);
        const run = runOf(asked);
        let bound = null, room = 1, finished = false, slice = performance.now() + SLICE_MS;
        // The names drawn and not given yet, from `at` to `end`: the text of
        // a batch of strings, each followed by a newline, cut a name at a
        // time as it is given (which costs less than splitting the batch
        // into an array), or a batch of records. `given` counts the names
        // given.
        let batch = "", queue = [], at = 0, end = 0, given = 0;
        const take = asked.records
            ? () => {
                given++;
                return queue[at++];
            }
            : () => {
                const newline = batch.indexOf("\n", at);
                const name = batch.slice(at, newline);
                at = newline + 1;
                given++;
                return name;
            };
        // Each call waits for the one before it: two calls never draw the
        // same names, nor open the stream twice.
        let tail = Promise.resolve(), waiting = 0;
        const settle = () => { waiting--; };
        const inTurn = (work) => {
            waiting++;
            const result = tail.then(work);
            tail = result.then(settle, settle);
            return result;
        };
        const finish = () => {
            finished = true;
            batch = "";
            queue = [];
            at = end = 0;
            if (bound !== null) stop(bound, run);
            return { value: undefined, done: true };
        };
        const step = async () => {
            if (at < end) return { value: take(), done: false };
            if (finished) return { value: undefined, done: true };
            try {
                bound ??= await module();
                if (run.done) return finish();
                // A reader that only ever awaits the stream lets timers run
                // too, now and then.
                if (performance.now() > slice) {
                    await pause();
                    slice = performance.now() + SLICE_MS;
                }
                // Every name drawn so far is given: a stream whose state was
                // freed is drawn again up to there.
                run.drawn = given;
                resume(bound, run, iterator);
                // One name at first, then batches twice the size of the
                // one before, up to STREAM_BYTES.
                const deadline = performance.now() + SLICE_MS;
                if (asked.records) {
                    queue = draw(bound, run, room, deadline);
                    end = queue.length;
                } else {
                    const used = fill(bound, run, 0, room, deadline);
                    run.bytes = used;
                    batch = used === 0 ? "" : decoded(bound, used);
                    end = batch.length;
                }
                room = Math.min(2 * run.bytes, STREAM_BYTES);
                // A stream read to its end frees its state at once.
                if (run.done) stop(bound, run);
            } catch (fault) {
                finish();
                throw asThrown(fault);
            }
            at = 0;
            if (end === 0) return finish();
            return { value: take(), done: false };
        };
        const iterator = {
            seed: asked.seed,
            next() {
                // Names already drawn, with no call before this one waiting.
                if (waiting === 0 && at < end) return Promise.resolve({ value: take(), done: false });
                return inTurn(step);
            },
            return() {
                return inTurn(finish);
            },
            [Symbol.asyncIterator]() {
                return this;
            },
        };
        return iterator;
    }

    // The records of these options in one of karvelune-names' formats (its
    // name), byte for byte what it writes: its header, then each name's
    // record, handed to `block(bytes)` in blocks of about `blockSize` bytes
    // (views of the module's memory, valid during the call). Resolves to
    // the seed; throws what names() would.
    async function write(options, format, block, blockSize) {
        const asked = read(rows, options, freshSeed);
        if (typeof format !== "string") throw new TypeError(`format must be a text, not ${shown(format)}`);
        const bound = await module();
        const { m, cText, scratch } = bound;
        const id = m._karvelune_format_find(cText(format));
        if (id < 0) throw new RangeError(`format: no format ${shown(format)}`);
        const enough = Math.max(blockSize, 1);
        const run = runOf(asked, id);
        try {
            start(bound, run);
            if (enough > scratch.capacity) grow(bound, 0, enough);
            let used = m._karvelune_config_format_header(run.config, id, scratch.buffer, scratch.capacity);
            if (used >= scratch.capacity) {
                grow(bound, 0, used + 1);
                m._karvelune_config_format_header(run.config, id, scratch.buffer, scratch.capacity);
            }
            while (!run.done) {
                used = fill(bound, run, used, enough);
                if (used > 0) block(m.HEAPU8.subarray(scratch.buffer, scratch.buffer + used));
                used = 0;
            }
        } catch (fault) {
            throw asThrown(fault);
        } finally {
            stop(bound, run);
        }
        return asked.seed;
    }

    return { names, stream, write };
}
