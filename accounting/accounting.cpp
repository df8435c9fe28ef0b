// Accounting transfer of the invoices.
