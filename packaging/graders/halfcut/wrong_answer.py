#!/usr/bin/env python3
print("500 500 1 0")
