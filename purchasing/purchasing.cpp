// Purchasing: supplier orders, deliveries, return notes and their printing.
