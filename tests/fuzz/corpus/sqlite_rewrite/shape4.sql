UPDATE Items INNER JOIN Customers ON Items.CustID = Customers.ID SET Items.[a b%2]='50%2', Items.[c%1]='%1'
WHERE Customers.Name = 'Ann'