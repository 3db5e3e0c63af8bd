// Lighthouse's audits of the served page in Debian's chromium, with its
// desktop and its mobile settings: Accessibility, Best Practices and SEO must
// each pass every audit (a score of 100), but for the design's own check
// boxes below. Prints each score and each failed audit. Run by CTest with KARVELUNE_SITE
// (the built page). Performance is measured by `make bench`, not here.
import lighthouse from "lighthouse";
import desktop from "lighthouse/core/config/desktop-config.js";
import { launch } from "./browsers.mjs";
import { serve } from "./serve.mjs";

const Categories = ["accessibility", "best-practices", "seo"];
// The one audit the window's own design fails at its own size: its three
// check boxes are 13 px, in rows 16 px apart, too close for 24 px targets.
// The phone layout (the mobile run) has them at 24 px, 44 px apart.
const Designed = { preset: "desktop", audit: "target-size", items: ["#cbCompter", "#cbFourtz", "#cbTraduire"] };
const server = await serve(process.env.KARVELUNE_SITE);
// One browser for both runs, each in a tab of its own.
const browser = await launch("chromium");
let failed = false;
try {
    for (const [preset, config] of [["desktop", desktop], ["mobile", undefined]]) {
        const { page } = await browser.newTab();
        const { lhr } = await lighthouse(server.url, { onlyCategories: Categories, logLevel: "error" }, config, page);
        await page.close();
        for (const id of Categories) {
            const category = lhr.categories[id];
            const score = Math.round(category.score * 100);
            console.log(`${preset} ${id}: ${score}`);
            for (const { id: audit } of category.auditRefs) {
                const result = lhr.audits[audit];
                if (result.score === null || result.score === 1 || result.scoreDisplayMode === "informative")
                    continue;
                const items = (Array.isArray(result.details?.items) ? result.details.items : [])
                    .map((item) => /#[\w-]+$/.exec(item.node?.selector ?? "")?.[0]).sort();
                const designed = preset === Designed.preset && audit === Designed.audit &&
                    items.join() === Designed.items.join();
                console.log(`  ${audit}: ${result.title} ${items.join(" ")}${designed ? " (the design's own)" : ""}`);
                if (!designed) failed = true;
            }
        }
    }
} finally {
    try {
        await browser.close();
    } finally {
        await server.close();
    }
}
process.exit(failed ? 1 : 0);
