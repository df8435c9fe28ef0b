// The article, client and supplier master.
