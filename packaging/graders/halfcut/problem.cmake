# What the problem fragments say of this example problem.
set(TITLE "Half cut")
set(UUID b85a4ee6-a41e-491d-8361-59306c774f0c)
