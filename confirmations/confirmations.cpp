// Placement confirmations: entry, consumption of consigned units, invoicing, printing and daily book.
