// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The players' page: shows the state it came with at once, then follows the
// stream of the view's state, each message the whole of it. When the stream
// is lost it says so and connects again by itself.
"use strict";

(function () {
    const byId = (id) => document.getElementById(id);

    function item(text, kind, spoken) {
        const li = document.createElement("li");
        li.textContent = text;
        if (kind)
            li.className = kind;
        if (spoken && spoken !== text)
            li.setAttribute("aria-label", spoken);
        return li;
    }

    function line(id, text) {
        const element = byId(id);
        element.textContent = text;
        element.hidden = text === "";
    }

    function render(state) {
        const heading = byId("heading");
        // Set only when it changed, so the phase line is read once.
        if (heading.textContent !== state.heading)
            heading.textContent = state.heading;
        byId("rows").replaceChildren(...state.rows.map((row) => item(row.text, row.kind, row.spoken)));
        line("holders", state.holders);
        line("next", state.next);
        const details = byId("details");
        details.replaceChildren(...state.details.map((text) => item(text, "", "")));
        details.hidden = state.details.length === 0;
        byId("detailsHeading").hidden = details.hidden;
    }

    try {
        render(JSON.parse(document.body.dataset.state));
    } catch (e) {
        // Nothing yet: the stream brings it.
    }

    const status = byId("status");
    let source = null;

    function connect() {
        source = new EventSource("events");
        source.onmessage = (event) => {
            status.hidden = true;
            render(JSON.parse(event.data));
        };
        source.onopen = () => {
            status.hidden = true;
        };
        source.onerror = () => {
            status.hidden = false;
            // The browser tries again by itself after a dropped stream;
            // after a refusal it gives up, so try once more a little later.
            if (source.readyState === EventSource.CLOSED) {
                source.close();
                setTimeout(connect, 5000);
            }
        };
    }
    connect();
})();
