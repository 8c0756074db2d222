Greeting	1	-16777211	
abc

	1	255	
line one
line two

