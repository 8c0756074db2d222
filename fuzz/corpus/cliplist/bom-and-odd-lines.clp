T	70000	0255	
café


no metadatalone cr


after eof
