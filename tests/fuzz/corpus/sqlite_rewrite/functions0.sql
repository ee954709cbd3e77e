SELECT LEFT(Orders.[Ship Country], 2) AS c, RIGHT('a''b', YEAR([Order Date])) FROM Orders LEFT JOIN t ON t.k = Orders.k
WHERE MONTH(Orders.OrderDate) = 7 /* DAY(x) */
ORDER BY DAY ( Orders.OrderDate ) DESC, LEFT(RIGHT(a, 3), 1)