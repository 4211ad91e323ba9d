// SPDX-License-Identifier: GPL-3.0-or-later
// A modal dialog over the window, as the desktop's message box is: the page behind it takes no
// input, Tab goes round inside it, Escape closes it, and afterwards the focus goes back to the
// element that opened it.
export class ModalDialog {
  // dialog: a <dialog> element; first: the element inside it that takes the focus on opening.
  constructor(dialog, first) {
    this.dialog = dialog;
    this.first = first;
    this.returnTo = null;
    dialog.addEventListener('keydown', (event) => this.key(event));
    // Also closed by the platform, which says so a moment later.
    dialog.addEventListener('close', () => this.closed());
  }

  // Opens it, unless it is open already; returnTo gets the focus when it closes.
  open(returnTo) {
    if (this.dialog.open) return;
    this.returnTo = returnTo || null;
    this.dialog.hidden = false;
    this.dialog.showModal();
    this.first.focus();
  }

  close() {
    if (!this.dialog.open) return;
    this.dialog.close();
    this.closed();
  }

  // The focus goes back at once, not when the platform's close event comes.
  closed() {
    this.dialog.hidden = true;
    const target = this.returnTo;
    this.returnTo = null;
    if (target && target.isConnected && typeof target.focus === 'function') target.focus();
  }

  key(event) {
    if (event.key === 'Escape') {
      // Closed here rather than by the platform's cancel, which an engine may withhold.
      event.preventDefault();
      this.close();
    } else if (event.key === 'Tab') {
      // The engines differ in whether Tab may leave a modal dialog for the browser's own bar.
      const stops = [...this.dialog.querySelectorAll('button, [href], input, [tabindex]')]
        .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0);
      if (stops.length === 0) return;
      const at = stops.indexOf(document.activeElement);
      const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1)
        : (at < 0 || at === stops.length - 1 ? 0 : at + 1);
      event.preventDefault();
      stops[next].focus();
    }
  }
}
