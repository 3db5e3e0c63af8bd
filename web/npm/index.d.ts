/**
 * Made-up Alsatian village names, the same as `karvelune-names` draws: the
 * n-th name drawn from a seed is the n-th record of
 * `karvelune-names --seed S` with the same options, in every later version
 * too.
 *
 * ```js
 * import { names, stream } from "karvelune";
 * const list = await names({ count: 10, seed: 42n, prefix: 2 });
 * for await (const n of stream({ count: 1000, translate: true })) console.log(n.name, n.french);
 * ```
 * @packageDocumentation
 */

/** A whole number: a number, a BigInt or a decimal string. */
export type Integer = number | bigint | string;

/** What the names hold and how many there are: `karvelune-names`' options. */
export interface Options {
    /** How many names (`--count`); 1 when not given. From 0 to 2^64 - 1. */
    count?: Integer;
    /**
     * The seed (`--seed`), from 0 to 2^64 - 1: the same seed gives the same
     * names. Not given: a fresh one, told as the result's `seed`.
     */
    seed?: Integer | null;
    /** Prefix words in a name (`--prefix`, 3 when not given); zero or less leaves them out. */
    prefix?: Integer;
    /** River words (`--river`, 1). */
    river?: Integer;
    /** Place words (`--place`, 1). */
    place?: Integer;
    /** Suffix words (`--suffix`, 1). */
    suffix?: Integer;
    /** French complements, a connector and a noun each (`--complement`, 0). */
    complement?: Integer;
    /** Add the word-by-word French rendering (`--translate`): the names come as {@link Name} records. */
    translate?: boolean;
    /** Place words from the rude list (`--rude`). */
    rude?: boolean;
    /** Add the letter count (`--letters`): the names come as {@link Name} records. */
    letters?: boolean;
    /** No name twice (`--unique`). */
    unique?: boolean;
    /** Keep only names of at least this many letters (`--min-letters`); 0 or null: no bound. */
    minLetters?: Integer | null;
    /** Keep only names of at most this many letters (`--max-letters`); 0 or null: no bound. */
    maxLetters?: Integer | null;
}

/** One name, when `translate` or `letters` is asked. */
export interface Name {
    /** The name. */
    name: string;
    /** Its word-by-word French rendering; null unless `translate` is asked. */
    french: string | null;
    /** Its letter count: characters, spaces included. */
    letters: number;
}

type Drawn<O extends Options> = O extends { translate: true } | { letters: true } ? Name : string;

/** A list of names, with the seed it was drawn from. */
export type NameList<T> = T[] & {
    /** The seed the names were drawn from. */
    readonly seed: bigint;
};

/** Names drawn as they are read, a batch at a time, in flat memory. */
export interface NameStream<T> extends AsyncIterableIterator<T> {
    /** The seed the names are drawn from. */
    readonly seed: bigint;
    /** Ends the stream early and frees what it holds (`break` in `for await` calls it). */
    return(): Promise<IteratorReturnResult<undefined>>;
}

/**
 * The names of a run of `karvelune-names` with the same options: strings, or
 * {@link Name} records with `translate` or `letters`.
 *
 * Rejects with an `Error` carrying `karvelune-names`' text when the settings
 * give no such names (more distinct names than there are, no name in the
 * letter range, more than 2000 words), with a `TypeError` or `RangeError`
 * for an option of the wrong type or out of range.
 */
export function names<O extends Options>(options?: O): Promise<NameList<Drawn<O>>>;

/**
 * The same names as {@link names}, drawn lazily: `for await (const name of
 * stream({...}))`. Its memory stays flat for any count. A wrong option
 * throws at once; a refusal rejects the first `next()`.
 */
export function stream<O extends Options>(options?: O): NameStream<Drawn<O>>;
