// Sales statistics: the work table built from invoices and its outputs.
