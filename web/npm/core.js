// The package's work, the same in Node.js and in browsers: the C library's
// functions (karvelune.h), exported by the web page's download module (the
// command line's code in WebAssembly), called from here. Names are drawn and
// written a batch at a time into the module's memory in karvelune-names'
// formats (list for strings, jsonl for records) by one call of the module's
// kv_fill, then decoded at once: one decode and one split per batch.

// karvelune_settings and karvelune_name as WebAssembly (wasm32) lays them out:
// 64-bit counts, 32-bit ints and pointers. The tests draw every setting
// against karvelune-names, so a change of karvelune.h shows there.
const SETTINGS = {
    size: 88, prefix: 0, river: 8, place: 16, suffix: 24, complement: 32,
    translate: 40, rude: 44, letters: 48, count: 56, unique: 64, minLetters: 72, maxLetters: 80,
};
const NAME_SIZE = 12;
const FILL_SIZE = 12; // kv_fill's three 32-bit counts
const FORMAT_LIST = 1; // karvelune_format_id
const FORMAT_JSONL = 3;
const ERROR_SIZE = 1024;

const GROUPS = ["prefix", "river", "place", "suffix", "complement"];
const FLAGS = ["translate", "rude", "letters", "unique"];
const BOUNDS = ["minLetters", "maxLetters"];
const OPTIONS = new Set(["count", "seed", ...GROUPS, ...FLAGS, ...BOUNDS]);
const U64_MAX = (1n << 64n) - 1n;
const I64_MIN = -(1n << 63n);
const I64_MAX = (1n << 63n) - 1n;

// A batch of names: how many at most, and how many bytes of text. The text
// of a batch stays below the size V8 puts in its large-object space, whose
// fresh pages cost more to fill than the names themselves.
const BATCH = 4096;
const BATCH_BYTES = 60 * 1024;
// A stream's batches are smaller: a batch lives while its names are read,
// and one that outlives two of V8's young-generation collections is moved
// to the old generation, where it stays as garbage until a full collection,
// so that the process would grow by megabytes. Read one by one, 256 names
// last well under one collection's worth of allocation.
const STREAM_BATCH = 256;
const BUFFER_BYTES = 64 * 1024;

const decoder = new TextDecoder();

// An integer option: a number that is an integer, a BigInt, or a decimal
// string; as a BigInt, within [least, most].
function integer(value, what, least, most) {
    let big;
    if (typeof value === "bigint") {
        big = value;
    } else if (typeof value === "number") {
        if (!Number.isSafeInteger(value))
            throw new TypeError(`karvelune: ${what} must be a whole number, not ${value}`);
        big = BigInt(value);
    } else if (typeof value === "string" && /^-?[0-9]+$/.test(value)) {
        big = BigInt(value);
    } else {
        throw new TypeError(`karvelune: ${what} must be a number, a BigInt or a decimal string`);
    }
    if (big < least || big > most)
        throw new RangeError(`karvelune: ${what} must be from ${least} to ${most}, not ${big}`);
    return big;
}

// The options checked and read: {count, seed, settings: {field: value}}.
function read(options, freshSeed) {
    if (options === undefined) options = {};
    if (typeof options !== "object" || options === null)
        throw new TypeError("karvelune: the options must be an object");
    for (const key of Object.keys(options)) {
        if (!OPTIONS.has(key)) throw new TypeError(`karvelune: no option ${key}`);
    }
    const settings = {};
    for (const group of GROUPS) {
        if (options[group] !== undefined) settings[group] = integer(options[group], group, I64_MIN, I64_MAX);
    }
    for (const flag of FLAGS) {
        if (options[flag] === undefined) continue;
        if (typeof options[flag] !== "boolean")
            throw new TypeError(`karvelune: ${flag} must be true or false`);
        settings[flag] = options[flag];
    }
    for (const bound of BOUNDS) {
        if (options[bound] !== undefined && options[bound] !== null)
            settings[bound] = integer(options[bound], bound, 0n, U64_MAX);
    }
    const count = options.count === undefined ? 1n : integer(options.count, "count", 0n, U64_MAX);
    const seed = options.seed === undefined || options.seed === null
        ? freshSeed() : integer(options.seed, "seed", 0n, U64_MAX);
    return { count, seed, settings };
}

function text(m, at) {
    const heap = m.HEAPU8;
    let end = at;
    while (heap[end] !== 0) end++;
    return decoder.decode(heap.subarray(at, end));
}

// Whether the module takes a 64-bit argument as two 32-bit halves (built
// without BigInt integration) or as a BigInt; found at its first call, since
// its exports are wrappers until then. A BigInt module refuses the halves
// with a TypeError before running anything.
const seedHalves = new WeakMap();
function openStream(m, settings, seed, error, size) {
    if (seedHalves.get(m) !== false) {
        try {
            const stream = m._karvelune_open(settings, Number(seed & 0xffffffffn), Number(seed >> 32n), error, size);
            seedHalves.set(m, true);
            return stream;
        } catch (fault) {
            if (!(fault instanceof TypeError) || seedHalves.get(m) === true) throw fault;
            seedHalves.set(m, false);
        }
    }
    return m._karvelune_open(settings, seed, error, size);
}

// A stream opened in the module, with its buffers; null when refused
// (throws an Error with the refusal's text).
function open(m, { count, seed, settings }) {
    const bytes = 2 * SETTINGS.size + NAME_SIZE + FILL_SIZE + ERROR_SIZE;
    const block = m._malloc(bytes);
    if (block === 0) throw new Error("out of memory");
    const name = block + 2 * SETTINGS.size;
    const run = {
        block, settings: block, format: block + SETTINGS.size, name, fill: name + NAME_SIZE,
        error: name + NAME_SIZE + FILL_SIZE, stream: 0, buffer: 0, capacity: 0,
        records: settings.translate === true || settings.letters === true, done: false,
    };
    m._karvelune_settings_init(run.settings);
    const view = new DataView(m.HEAPU8.buffer);
    for (const group of GROUPS) {
        if (settings[group] !== undefined) view.setBigInt64(run.settings + SETTINGS[group], settings[group], true);
    }
    for (const flag of FLAGS) view.setInt32(run.settings + SETTINGS[flag], settings[flag] ? 1 : 0, true);
    for (const bound of BOUNDS)
        view.setBigUint64(run.settings + SETTINGS[bound], settings[bound] ?? 0n, true);
    view.setBigUint64(run.settings + SETTINGS.count, count, true);
    // The records are written with every field, whatever the names show.
    m.HEAPU8.copyWithin(run.format, run.settings, run.settings + SETTINGS.size);
    view.setInt32(run.format + SETTINGS.letters, 1, true);
    run.stream = openStream(m, run.settings, seed, run.error, ERROR_SIZE);
    if (run.stream === 0) {
        const why = text(m, run.error);
        m._free(block);
        throw new Error(why);
    }
    run.capacity = BUFFER_BYTES;
    run.buffer = m._malloc(run.capacity);
    if (run.buffer === 0) {
        close(m, run);
        throw new Error("out of memory");
    }
    return run;
}

function close(m, run) {
    if (run.block === 0) return;
    m._karvelune_close(run.stream);
    m._free(run.buffer);
    m._free(run.block);
    run.block = 0;
    run.done = true;
}

// Up to `most` more names of the run: strings, or {name, french, letters}.
function draw(m, run, most) {
    const format = run.records ? FORMAT_JSONL : FORMAT_LIST;
    let used = 0, drawn = 0;
    while (drawn < most && used < BATCH_BYTES && !run.done) {
        new Uint32Array(m.HEAPU8.buffer, run.fill, 3)[1] = used;
        const got = m._kv_fill(run.stream, run.format, format, run.name, run.buffer, run.capacity,
            BATCH_BYTES, most - drawn, run.fill);
        // A view made after the call: the module's memory may have grown.
        const fill = new Uint32Array(m.HEAPU8.buffer, run.fill, 3);
        drawn += fill[0];
        used = fill[1];
        const pending = fill[2];
        if (got < 0) throw new Error(text(m, m._karvelune_error(run.stream)));
        if (got === 0) run.done = true;
        if (pending === 0) continue;
        // A record larger than the room left: a larger buffer, and the record.
        if (used + pending >= run.capacity) {
            const capacity = Math.max(2 * run.capacity, used + pending + 1);
            const buffer = m._malloc(capacity);
            if (buffer === 0) throw new Error("out of memory");
            m.HEAPU8.copyWithin(buffer, run.buffer, run.buffer + used);
            m._free(run.buffer);
            run.buffer = buffer;
            run.capacity = capacity;
        }
        used += m._karvelune_format_record(run.format, format, run.name, run.buffer + used, run.capacity - used);
        drawn++;
    }
    if (drawn === 0) return [];
    // Every record ends with a newline.
    const batch = decoder.decode(m.HEAPU8.subarray(run.buffer, run.buffer + used - 1));
    if (!run.records) return batch.split("\n");
    return JSON.parse(`[${batch.replaceAll("\n", ",")}]`).map((record) => ({
        name: record.name,
        french: record.french ?? null,
        letters: record.letters,
    }));
}

// The functions of the package, over a loader of the module and a source
// of fresh seeds.
export function api(load, freshSeed) {
    let loading;
    const module = () => (loading ??= load());
    const cleanup = typeof FinalizationRegistry === "function"
        ? new FinalizationRegistry(({ m, run }) => close(m, run)) : null;

    async function names(options) {
        const asked = read(options, freshSeed);
        const m = await module();
        const run = open(m, asked);
        try {
            const batches = [];
            for (let batch; (batch = draw(m, run, BATCH)).length > 0;) batches.push(batch);
            const list = [].concat(...batches);
            Object.defineProperty(list, "seed", { value: asked.seed });
            return list;
        } finally {
            close(m, run);
        }
    }

    function stream(options) {
        const asked = read(options, freshSeed);
        let m = null, run = null, queue = [], at = 0, size = 1, finished = false;
        const iterator = {
            seed: asked.seed,
            async next() {
                if (at < queue.length) return { value: queue[at++], done: false };
                if (finished) return { value: undefined, done: true };
                try {
                    if (run === null) {
                        m = await module();
                        run = open(m, asked);
                        if (cleanup) cleanup.register(iterator, { m, run }, run);
                    }
                    // One name at first, then batches growing to STREAM_BATCH.
                    queue = draw(m, run, size);
                    size = Math.min(2 * size, STREAM_BATCH);
                } catch (fault) {
                    await iterator.return();
                    throw fault;
                }
                at = 0;
                if (queue.length === 0) return iterator.return();
                return { value: queue[at++], done: false };
            },
            async return() {
                finished = true;
                queue = [];
                if (run !== null) {
                    if (cleanup) cleanup.unregister(run);
                    close(m, run);
                }
                return { value: undefined, done: true };
            },
            [Symbol.asyncIterator]() {
                return this;
            },
        };
        return iterator;
    }

    return { names, stream };
}
