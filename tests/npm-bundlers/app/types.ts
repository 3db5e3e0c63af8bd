// A typed program of the package, compiled by tsc --strict: each result has
// the type its options say, and a wrong option does not compile.
import { names, stream, type Name, type NameList, type Options } from "karvelune";

// Literals: strings when translate and letters are surely false, records
// when either is surely true.
const plain: NameList<string> = await names({ count: 5, seed: 42n, prefix: 2 });
const none: string[] = await names();
const translated: Name[] = await names({ count: 5, translate: true });
const counted: Name[] = await names({ letters: true, translate: false });
const off: string[] = await names({ translate: false, letters: false, minLetters: null });

// An Options variable: either, known only when the program runs.
const options: Options = { count: 5, translate: true };
const either = await names(options);
const mixed: (string | Name)[] = either;
// @ts-expect-error: an Options variable may give records
const notStrings: string[] = either;
const flag: boolean = Math.random() < 0.5;
// @ts-expect-error: a boolean may be true
const maybe: string[] = await names({ letters: flag });

// A stream, and the seed of each.
for await (const name of stream({ count: 3, letters: true })) {
    const letters: number = name.letters;
    const french: string | null = name.french;
    console.log(letters, french);
}
for await (const name of stream({ count: 3 })) console.log(name.toUpperCase());
const seeds: bigint[] = [plain.seed, stream().seed];

// Wrong options.
// @ts-expect-error: a flag is true or false
await names({ translate: 1 });
// @ts-expect-error: a count is a whole number
await names({ count: true });
// @ts-expect-error: no such option
await names({ count: 1, colour: true });
// @ts-expect-error: the options are the library's in camelCase
stream({ min_letters: 3 });

console.log(none, translated, counted, off, mixed, notStrings, maybe, seeds);
