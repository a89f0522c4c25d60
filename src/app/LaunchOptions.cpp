// PENDING(app): parse the options
