"""The asset pipeline: plan.py decides what to make, build.py makes it, and each other module knows one kind."""
