DELETE Orders.*
FROM Orders INNER JOIN Customers ON Orders.CustID = Customers.ID
WHERE Customers.Name = 'Ann'