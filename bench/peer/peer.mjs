// Names per second of fakerFR.location.city(), in one process: a warm-up,
// then as many names as asked (10 million by default) or until the time
// limit (seconds, 20 by default), whichever comes first. Prints
// "<names> <seconds>".
import { fakerFR } from "@faker-js/faker";

const wanted = Number(process.argv[2] ?? 10_000_000);
const limit = Number(process.argv[3] ?? 20);
fakerFR.seed(1);
let length = 0;
for (let i = 0; i < 100_000; ++i) length += fakerFR.location.city().length;

const start = process.hrtime.bigint();
let made = 0;
let seconds = 0;
while (made < wanted) {
    for (let i = 0; i < 10_000; ++i) length += fakerFR.location.city().length;
    made += 10_000;
    seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (seconds >= limit) break;
}
if (length === 0) throw new Error("no name was made");
console.log(`${made} ${seconds}`);
