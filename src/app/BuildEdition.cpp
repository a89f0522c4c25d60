// PENDING(app): name the edition
