// KARVELUNE_BENCH_BRIEF=1 (as make test sets it): each benchmark takes one
// round on about a hundredth of its work, to show that it runs; its figures
// mean nothing.
export const brief = process.env.KARVELUNE_BENCH_BRIEF === "1";
// A benchmark's rounds: one when brief.
export const roundsOf = (rounds) => (brief ? 1 : rounds);
// An amount of work (names, presses): a hundredth of it when brief, at least 1.
export const work = (amount) => (brief ? Math.max(1, Math.floor(amount / 100)) : amount);
