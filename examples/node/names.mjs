// Ten names of seed 42, each once, with their French rendering and letter
// count, as JSON lines: the bytes of
//     karvelune-names --seed 42 --count 10 --unique --translate --letters --format jsonl
// Run: npm install karvelune-<version>.tgz, then node names.mjs
import { names } from "karvelune";

try {
    const list = await names({ count: 10, seed: 42n, unique: true, translate: true, letters: true });
    for (const { name, french, letters } of list) console.log(JSON.stringify({ name, french, letters }));
} catch (refused) { // settings that give no names: the reason
    console.error(`names: ${refused.message}`);
    process.exitCode = 1;
}
