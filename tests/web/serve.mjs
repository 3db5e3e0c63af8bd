// A folder served on a local port, as every test and benchmark of the page
// serves the site (and `make web-serve` too): the types the site's files
// need, every answer to be revalidated (an ETag of each file's size and
// time), so that a changed file shows on the next load, and no log.
//
//   const server = await serve(site, { routes, headers });
//   server.url            // http://127.0.0.1:PORT/
//   server.requested      // every path asked for, without its query (but Blank)
//   await server.close(); // and server.reopen() on the same port
//
// `routes` maps a path to a page of its own ({ type, body }), or a path that
// ends in "/" to another folder served under it; `headers` go with every
// answer. As a program it serves a folder until stopped:
//
//   node serve.mjs FOLDER [PORT]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
    ".css": "text/css", ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
    ".json": "application/json", ".webmanifest": "application/manifest+json", ".txt": "text/plain",
};

// An empty page every server answers, for a browser to stop at between two
// loads of a page in the same process (see browsers.mjs): a step to another
// origin costs a new process. It is not noted in `requested`.
export const Blank = "/.blank.html";
const BlankPage = { type: "text/html", body: '<!DOCTYPE html><title></title><link rel="icon" href="data:,">' };

// Isolated from other origins, so that a page's clock counts microseconds.
export const Isolated = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };

// The file under `root` that `where` names, or null when there is none.
function fileIn(root, where) {
    const file = path.join(root, where.endsWith("/") ? `${where}index.html` : where);
    if (file !== root && !file.startsWith(root + path.sep)) return null;
    return fs.statSync(file, { throwIfNoEntry: false })?.isFile() ? file : null;
}

export function serve(folder, { routes = {}, headers = {}, port = 0 } = {}) {
    const root = path.resolve(folder);
    const requested = [];
    const handle = (request, response) => {
        let where;
        try {
            where = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        } catch {
            where = null;
        }
        if (where !== null && where !== Blank) requested.push(where);
        const send = (status, head = {}, body = undefined) => {
            response.writeHead(status, { ...headers, "Cache-Control": "no-cache", ...head });
            response.end(body);
        };
        const page = where === Blank ? BlankPage : where !== null && routes[where];
        if (page && typeof page === "object") {
            send(200, { "Content-Type": page.type }, request.method === "HEAD" ? undefined : page.body);
            return;
        }
        const prefix = where !== null &&
            Object.keys(routes).find((key) => key.endsWith("/") && typeof routes[key] === "string" && where.startsWith(key));
        const file = where === null ? null
            : prefix ? fileIn(path.resolve(routes[prefix]), `/${where.slice(prefix.length)}`) : fileIn(root, where);
        if (file === null) {
            send(404, { "Content-Type": "text/plain" }, "Not found\n");
            return;
        }
        const stat = fs.statSync(file);
        const tag = `"${stat.size.toString(16)}-${Math.round(stat.mtimeMs * 1000).toString(16)}"`;
        if (request.headers["if-none-match"] === tag) {
            send(304, { ETag: tag });
            return;
        }
        const type = Types[path.extname(file).toLowerCase()] ?? "application/octet-stream";
        response.writeHead(200, { ...headers, "Cache-Control": "no-cache", "Content-Type": type,
            "Content-Length": stat.size, ETag: tag });
        if (request.method === "HEAD") response.end();
        else fs.createReadStream(file).pipe(response);
    };
    const server = http.createServer(handle);
    const listen = (at) => new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(at, "127.0.0.1", () => {
            server.off("error", reject);
            resolve(server.address().port);
        });
    });
    return listen(port).then((bound) => ({
        url: `http://127.0.0.1:${bound}/`,
        origin: `http://127.0.0.1:${bound}`,
        port: bound,
        requested,
        // Stops answering at once, open connections included, as a server
        // that went away.
        close: () => new Promise((resolve) => {
            server.close(() => resolve());
            server.closeAllConnections();
        }),
        reopen: () => listen(bound),
    }));
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [folder, port = "8000"] = process.argv.slice(2);
    if (!folder) {
        console.error("usage: node serve.mjs FOLDER [PORT]");
        process.exit(2);
    }
    await serve(folder, { port: Number(port) });
}
