// The module worker of the application: names drawn off the page's thread.
import { names } from "karvelune";

names({ count: 5, seed: 7n, unique: true }).then(
    (list) => postMessage({ list: [...list] }),
    (error) => postMessage({ error: String(error) }),
);
