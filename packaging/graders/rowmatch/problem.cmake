# What the problem fragments say of this example problem.
set(TITLE "Echo")
set(UUID e8bb89c9-3c71-4f07-9552-97459c57ee4d)
