// Ten names of seed 42 with their French rendering, on a web page: the names
// of
//     karvelune-names --seed 42 --count 10 --translate
// Build it into dist/ with a bundler, here esbuild, and serve dist/:
//     npm install ./karvelune-<version>.tgz esbuild
//     npx esbuild main.js --bundle --format=esm --outdir=dist && cp index.html dist/
import { names } from "karvelune";

const list = document.getElementById("names");
try {
    for (const { name, french } of await names({ count: 10, seed: 42n, translate: true })) {
        const item = document.createElement("li");
        item.textContent = `${name} (${french.trim()})`;
        list.append(item);
    }
} catch (refused) { // settings that give no names: the reason
    const why = document.getElementById("refused");
    why.textContent = refused.message;
    why.hidden = false;
}
