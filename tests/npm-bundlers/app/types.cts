// The same package required by a CommonJS program, compiled by tsc --strict.
import karvelune = require("karvelune");

async function main(): Promise<void> {
    const list: string[] = await karvelune.names({ count: 2, seed: 1 });
    const records: karvelune.Name[] = await karvelune.names({ translate: true });
    // @ts-expect-error: a flag is true or false
    await karvelune.names({ unique: "yes" });
    console.log(list, records);
}
main();
