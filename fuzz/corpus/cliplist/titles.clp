"say ""hi"""	3	255	
quoted title

a	b	1	2	
tab in title

